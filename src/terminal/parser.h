#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/parser_handler.h"
#include "terminal/sequence.h"
#include "terminal/utf8_decoder.h"

namespace term {

template <class Handler>
concept ParserHandlerType = std::derived_from<Handler, ParserHandler>;

/// The DEC/ANSI state machine (after Paul Williams' VT500 parser diagram) with a fast path for
/// printable runs. Keeps its state between feed calls, so input may be split anywhere. It is
/// built for the concrete handler type, so that a final handler's calls need no indirection.
template <ParserHandlerType Handler> class Parser {
public:
    /// Longest OSC or DCS string kept; longer strings are dropped whole.
    static constexpr size_t kMaxStringLength = 64 * 1024;
    /// Longest OSC 52 (clipboard) string kept: "52;", the targets and 1 MiB in base64.
    static constexpr size_t kMaxClipboardStringLength = 3 + 16 + (1024 * 1024 + 2) / 3 * 4;

    explicit Parser(Handler& handler) : handler_(handler) {}

    /// Parses bytes, calling the handler for everything recognised.
    void feed(std::string_view bytes);

private:
    enum class State : uint8_t {
        Ground,
        Escape,
        EscapeIntermediate,
        CsiEntry,
        CsiParam,
        CsiIntermediate,
        CsiIgnore,
        DcsEntry,
        DcsParam,
        DcsIntermediate,
        DcsPassthrough,
        DcsIgnore,
        OscString,
        IgnoreString,
    };

    const char* feedGround(const char* p, const char* end);
    /// Decodes and prints the text from p up to the next control (at least one byte).
    const char* feedCodepoints(const char* p, const char* end);
    const char* feedCompleteCsi(const char* p, const char* end);
    void feedByte(uint8_t byte);
    void flushIncompleteCodepoint();
    void enterEscape();
    void clearSequence();
    void collectIntermediate(uint8_t byte);
    void collectParam(uint8_t byte);
    void finishParams();
    void appendString(uint8_t byte);
    bool mayExceedStringLimit() const;
    void endString(StringEnd end);

    Handler& handler_;
    const char* plainLinesSeen_ =
        nullptr; // in the bytes being fed: plain lines before it were offered
    State state_ = State::Ground;
    Utf8Decoder decoder_;
    Sequence sequence_;
    uint32_t currentParam_ = 0;
    bool paramStarted_ = false;
    bool sequenceOverflow_ = false;
    std::string string_;
    bool stringOverflow_ = false;
};

} // namespace term
