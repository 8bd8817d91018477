#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "terminal/sequence.h"

namespace term {

/// How far a handler took a run of plain lines (see ParserHandler::printPlainLines).
struct PlainLinesTaken {
    /// Just after the last line taken; the start when none was.
    const char* taken;
    /// Just after the last plain line the handler looked at: the parser does not offer the
    /// lines before this again.
    const char* seen;
};

/// What ended a control string: ST (ESC \\, or any ESC), or BEL, which xterm also takes after
/// OSC and uses in its replies to a query that ended so.
enum class StringEnd : uint8_t { St, Bel };

/// Receives what the parser recognised. The parser knows syntax only; meaning is the
/// handler's business.
class ParserHandler {
public:
    virtual ~ParserHandler() = default;
    /// A run of printable ASCII (0x20–0x7E).
    virtual void printAscii(std::string_view text) = 0;
    /// A run of decoded printable code points (may include ASCII).
    virtual void printCodepoints(std::span<const char32_t> text) = 0;
    /// Offers the text from begin, which starts with a plain line: printable ASCII ended by
    /// CR LF. The handler may take any number of whole plain lines at once, with the effect of
    /// printing and executing them one by one.
    virtual PlainLinesTaken printPlainLines(const char* begin, const char* end) = 0;
    /// A C0 control other than ESC, CAN and SUB.
    virtual void execute(uint8_t control) = 0;
    virtual void escDispatch(const Sequence& sequence) = 0;
    virtual void csiDispatch(const Sequence& sequence) = 0;
    /// An OSC string, without its terminator; `end` tells which ended it (BEL or ST).
    virtual void oscDispatch(std::string_view data, StringEnd end) = 0;
    /// A DCS string with its parameters and data, without its terminator.
    virtual void dcsDispatch(const Sequence& sequence, std::string_view data) = 0;
};

} // namespace term
