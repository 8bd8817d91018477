#include "terminal/parser.h"

#include "terminal/ascii_scan.h"
#include "terminal/control_dispatcher.h"

#include <algorithm>

namespace term {

namespace {

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kCancel = 0x18;
constexpr uint8_t kSubstitute = 0x1A;
constexpr uint8_t kBell = 0x07;
constexpr uint8_t kDelete = 0x7F;

// C1 controls arriving as UTF-8 code points are not printable and not obeyed (as in xterm's
// UTF-8 mode, where only 7-bit controls are recognised).
bool isC1(char32_t c) { return c >= 0x80 && c < 0xA0; }

// A C0 control that the ground state executes in place (ESC, CAN and SUB change the state).
bool isPlainControl(uint8_t byte)
{
    constexpr uint32_t kStateChanging = (1u << kEscape) | (1u << kCancel) | (1u << kSubstitute);
    return byte < 0x20 && ((uint32_t(1) << byte) & kStateChanging) == 0;
}

bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// Decodes one well-formed three- or four-byte sequence lying whole at p (the bulk of non-ASCII
// text); returns nullptr for anything else, which the incremental decoder then handles.
const char* decodeWhole(const char* p, const char* end, char32_t& out)
{
    uint8_t b0 = uint8_t(p[0]);
    if (((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) && end - p >= 3) {
        uint8_t b1 = uint8_t(p[1]), b2 = uint8_t(p[2]);
        if (!isContinuation(b1) || !isContinuation(b2))
            return nullptr;
        out = (char32_t(b0 & 0x0F) << 12) | (char32_t(b1 & 0x3F) << 6) | (b2 & 0x3F);
        return p + 3;
    }
    if (b0 >= 0xF1 && b0 <= 0xF3 && end - p >= 4) {
        uint8_t b1 = uint8_t(p[1]), b2 = uint8_t(p[2]), b3 = uint8_t(p[3]);
        if (!isContinuation(b1) || !isContinuation(b2) || !isContinuation(b3))
            return nullptr;
        out = (char32_t(b0 & 0x07) << 18) | (char32_t(b1 & 0x3F) << 12) |
            (char32_t(b2 & 0x3F) << 6) | (b3 & 0x3F);
        return p + 4;
    }
    if (b0 == 0xF0 && end - p >= 4) {
        uint8_t b1 = uint8_t(p[1]), b2 = uint8_t(p[2]), b3 = uint8_t(p[3]);
        if (b1 < 0x90 || b1 > 0xBF || !isContinuation(b2) || !isContinuation(b3))
            return nullptr;
        out = (char32_t(b1 & 0x3F) << 12) | (char32_t(b2 & 0x3F) << 6) | (b3 & 0x3F);
        return p + 4;
    }
    return nullptr;
}

} // namespace

template <ParserHandlerType Handler> void Parser<Handler>::feed(std::string_view bytes)
{
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    plainLinesSeen_ = p;
    while (p < end) {
        if (state_ == State::Ground) {
            p = feedGround(p, end);
        } else {
            feedByte(uint8_t(*p++));
        }
    }
}

template <ParserHandlerType Handler>
const char* Parser<Handler>::feedGround(const char* p, const char* end)
{
    // Printable runs and C0 controls alternate here without leaving the ground state's loop.
    while (p < end) {
        if (!decoder_.inSequence()) {
            const char* run = p;
            p = printableAsciiEnd(p, end);
            if (end - p >= 2 && p[0] == '\r' && p[1] == '\n' && run >= plainLinesSeen_) {
                PlainLinesTaken lines = handler_.printPlainLines(run, end);
                plainLinesSeen_ = lines.seen;
                if (lines.taken != run) {
                    p = lines.taken;
                    continue;
                }
            }
            if (p > run)
                handler_.printAscii(std::string_view(run, size_t(p - run)));
            if (p == end)
                return p;
            if (isPlainControl(uint8_t(*p))) {
                // Controls often come in twos (CR LF) between runs of text.
                do {
                    handler_.execute(uint8_t(*p++));
                } while (p < end && isPlainControl(uint8_t(*p)));
                continue;
            }
        }
        uint8_t byte = uint8_t(*p);
        if (byte >= 0x80 || (decoder_.inSequence() && byte >= 0x20 && byte != kDelete)) {
            p = feedCodepoints(p, end);
            continue;
        }
        flushIncompleteCodepoint();
        if (byte == kEscape) {
            if (const char* next = feedCompleteCsi(p, end)) {
                p = next;
                continue;
            }
        } else if (isPlainControl(byte)) {
            handler_.execute(byte);
            ++p;
            continue;
        }
        feedByte(byte);
        return p + 1;
    }
    return p;
}

template <ParserHandlerType Handler>
const char* Parser<Handler>::feedCodepoints(const char* p, const char* end)
{
    constexpr size_t kCapacity = 512;
    char32_t buffer[kCapacity];
    size_t count = 0;
    while (p < end && count + 2 <= kCapacity) {
        uint8_t byte = uint8_t(*p);
        if (byte < 0x20 || byte == kDelete)
            break;
        if (!decoder_.inSequence()) {
            if (byte < 0x80) {
                buffer[count++] = byte;
                ++p;
                continue;
            }
            if (const char* next = decodeWhole(p, end, buffer[count])) {
                ++count;
                p = next;
                continue;
            }
        }
        ++p;
        decoder_.decode(byte, [&](char32_t c) {
            if (!isC1(c))
                buffer[count++] = c;
        });
    }
    if (count > 0)
        handler_.printCodepoints(std::span<const char32_t>(buffer, count));
    return p;
}

// The common shape "ESC [ [leader] params final", when it lies whole in the buffer, is parsed
// here in one pass; anything else (intermediates, C0 inside, a split) takes the state machine.
template <ParserHandlerType Handler>
const char* Parser<Handler>::feedCompleteCsi(const char* p, const char* end)
{
    const char* q = p + 1;
    if (q == end || *q != '[')
        return nullptr;
    ++q;
    clearSequence();
    if (q < end && uint8_t(*q) >= 0x3C && uint8_t(*q) <= 0x3F)
        sequence_.leader = *q++;
    for (; q < end; ++q) {
        uint8_t byte = uint8_t(*q);
        if ((byte >= '0' && byte <= '9') || byte == ';' || byte == ':') {
            collectParam(byte);
            continue;
        }
        if (byte < 0x40 || byte >= kDelete)
            return nullptr;
        finishParams();
        sequence_.finalByte = char(byte);
        handler_.csiDispatch(sequence_);
        return q + 1;
    }
    return nullptr;
}

template <ParserHandlerType Handler> void Parser<Handler>::flushIncompleteCodepoint()
{
    if (decoder_.interrupt()) {
        const char32_t replacement = Utf8Decoder::kReplacement;
        handler_.printCodepoints(std::span<const char32_t>(&replacement, 1));
    }
}

template <ParserHandlerType Handler> void Parser<Handler>::enterEscape()
{
    clearSequence();
    state_ = State::Escape;
}

template <ParserHandlerType Handler> void Parser<Handler>::clearSequence()
{
    sequence_ = Sequence();
    currentParam_ = 0;
    paramStarted_ = false;
    sequenceOverflow_ = false;
}

template <ParserHandlerType Handler> void Parser<Handler>::collectIntermediate(uint8_t byte)
{
    if (sequence_.intermediateCount == Sequence::kMaxIntermediates) {
        sequenceOverflow_ = true;
        return;
    }
    sequence_.intermediates[size_t(sequence_.intermediateCount++)] = char(byte);
}

template <ParserHandlerType Handler> void Parser<Handler>::collectParam(uint8_t byte)
{
    paramStarted_ = true;
    if (byte >= '0' && byte <= '9') {
        currentParam_ =
            std::min<uint32_t>(currentParam_ * 10 + (byte - '0'), Sequence::kMaxParamValue);
        return;
    }
    // ';' or ':' ends a parameter; extra parameters beyond the cap are dropped, as xterm does.
    if (sequence_.paramCount < Sequence::kMaxParams) {
        if (byte == ':')
            sequence_.subParamMask |= uint32_t(1) << sequence_.paramCount;
        sequence_.params[size_t(sequence_.paramCount++)] = uint16_t(currentParam_);
    }
    currentParam_ = 0;
}

template <ParserHandlerType Handler> void Parser<Handler>::finishParams()
{
    if (paramStarted_ && sequence_.paramCount < Sequence::kMaxParams) {
        sequence_.params[size_t(sequence_.paramCount++)] = uint16_t(currentParam_);
    }
    paramStarted_ = false;
    currentParam_ = 0;
}

template <ParserHandlerType Handler> void Parser<Handler>::appendString(uint8_t byte)
{
    if (string_.size() >= kMaxStringLength && !mayExceedStringLimit()) {
        stringOverflow_ = true;
        return;
    }
    string_.push_back(char(byte));
}

template <ParserHandlerType Handler> bool Parser<Handler>::mayExceedStringLimit() const
{
    // Programs put whole files on the clipboard through OSC 52.
    return state_ == State::OscString && string_.size() < kMaxClipboardStringLength &&
        std::string_view(string_).starts_with("52;");
}

template <ParserHandlerType Handler> void Parser<Handler>::endString(StringEnd end)
{
    if (!stringOverflow_) {
        if (state_ == State::OscString) {
            handler_.oscDispatch(string_, end);
        } else if (state_ == State::DcsPassthrough && !sequenceOverflow_) {
            handler_.dcsDispatch(sequence_, string_);
        }
    }
    string_.clear();
    stringOverflow_ = false;
}

template <ParserHandlerType Handler> void Parser<Handler>::feedByte(uint8_t byte)
{
    if (byte == kCancel || byte == kSubstitute) {
        string_.clear();
        state_ = State::Ground;
        return;
    }
    if (byte == kEscape) {
        if (state_ == State::OscString || state_ == State::DcsPassthrough)
            endString(StringEnd::St);
        enterEscape();
        return;
    }
    switch (state_) {
    case State::Ground:
        if (byte < 0x20)
            handler_.execute(byte);
        return;

    case State::Escape:
    case State::EscapeIntermediate:
        if (byte < 0x20) {
            handler_.execute(byte);
        } else if (byte <= 0x2F) {
            collectIntermediate(byte);
            state_ = State::EscapeIntermediate;
        } else if (byte >= 0x80) {
            state_ = State::Ground;
        } else if (byte == kDelete) {
            // ignored
        } else if (state_ == State::Escape && byte == '[') {
            clearSequence();
            state_ = State::CsiEntry;
        } else if (state_ == State::Escape && byte == ']') {
            string_.clear();
            state_ = State::OscString;
        } else if (state_ == State::Escape && byte == 'P') {
            clearSequence();
            string_.clear();
            state_ = State::DcsEntry;
        } else if (state_ == State::Escape && (byte == 'X' || byte == '^' || byte == '_')) {
            state_ = State::IgnoreString;
        } else {
            sequence_.finalByte = char(byte);
            if (!sequenceOverflow_)
                handler_.escDispatch(sequence_);
            state_ = State::Ground;
        }
        return;

    case State::CsiEntry:
    case State::CsiParam:
        if (byte < 0x20) {
            handler_.execute(byte);
        } else if ((byte >= '0' && byte <= '9') || byte == ';' || byte == ':') {
            collectParam(byte);
            state_ = State::CsiParam;
        } else if (byte >= 0x3C && byte <= 0x3F) {
            if (state_ == State::CsiEntry) {
                sequence_.leader = char(byte);
                state_ = State::CsiParam;
            } else {
                state_ = State::CsiIgnore;
            }
        } else if (byte <= 0x2F) {
            finishParams();
            collectIntermediate(byte);
            state_ = State::CsiIntermediate;
        } else if (byte < kDelete) {
            finishParams();
            sequence_.finalByte = char(byte);
            if (!sequenceOverflow_)
                handler_.csiDispatch(sequence_);
            state_ = State::Ground;
        } else if (byte >= 0x80) {
            state_ = State::CsiIgnore;
        }
        return;

    case State::CsiIntermediate:
        if (byte < 0x20) {
            handler_.execute(byte);
        } else if (byte <= 0x2F) {
            collectIntermediate(byte);
        } else if (byte <= 0x3F || byte >= 0x80) {
            state_ = State::CsiIgnore;
        } else if (byte < kDelete) {
            sequence_.finalByte = char(byte);
            if (!sequenceOverflow_)
                handler_.csiDispatch(sequence_);
            state_ = State::Ground;
        }
        return;

    case State::CsiIgnore:
        if (byte < 0x20) {
            handler_.execute(byte);
        } else if (byte >= 0x40 && byte < kDelete) {
            state_ = State::Ground;
        }
        return;

    case State::DcsEntry:
    case State::DcsParam:
        if (byte < 0x20 || byte == kDelete) {
            // ignored inside a DCS header
        } else if ((byte >= '0' && byte <= '9') || byte == ';' || byte == ':') {
            collectParam(byte);
            state_ = State::DcsParam;
        } else if (byte >= 0x3C && byte <= 0x3F) {
            if (state_ == State::DcsEntry) {
                sequence_.leader = char(byte);
                state_ = State::DcsParam;
            } else {
                state_ = State::DcsIgnore;
            }
        } else if (byte <= 0x2F) {
            finishParams();
            collectIntermediate(byte);
            state_ = State::DcsIntermediate;
        } else if (byte >= 0x80) {
            state_ = State::DcsIgnore;
        } else {
            finishParams();
            sequence_.finalByte = char(byte);
            state_ = State::DcsPassthrough;
        }
        return;

    case State::DcsIntermediate:
        if (byte < 0x20 || byte == kDelete) {
            // ignored
        } else if (byte <= 0x2F) {
            collectIntermediate(byte);
        } else if (byte <= 0x3F || byte >= 0x80) {
            state_ = State::DcsIgnore;
        } else {
            sequence_.finalByte = char(byte);
            state_ = State::DcsPassthrough;
        }
        return;

    case State::DcsPassthrough:
        if (byte != kDelete)
            appendString(byte);
        return;

    case State::OscString:
        if (byte == kBell) {
            endString(StringEnd::Bel);
            state_ = State::Ground;
        } else if (byte >= 0x20) {
            appendString(byte);
        }
        return;

    case State::DcsIgnore:
    case State::IgnoreString: return;
    }
}

// The terminal's own handler is the one instance: its calls are direct and inline.
template class Parser<ControlDispatcher>;

} // namespace term
