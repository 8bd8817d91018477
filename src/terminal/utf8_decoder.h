#pragma once

#include <cstdint>

namespace term {

/// Incremental UTF-8 decoder. Malformed input becomes U+FFFD, one per maximal invalid
/// subsequence (the Unicode "substitution of maximal subparts" practice), and the decoder
/// never waits for bytes that cannot come: a byte that breaks a sequence starts afresh.
class Utf8Decoder {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    /// Feeds one byte; calls emit(char32_t) for each finished code point (at most two).
    template <typename Emit> void decode(uint8_t byte, Emit&& emit)
    {
        if (needed_ != 0) {
            if (byte >= lower_ && byte <= upper_) {
                codepoint_ = (codepoint_ << 6) | (byte & 0x3F);
                lower_ = 0x80;
                upper_ = 0xBF;
                if (--needed_ == 0)
                    emit(codepoint_);
                return;
            }
            needed_ = 0;
            emit(kReplacement);
        }
        start(byte, emit);
    }

    /// Whether a multi-byte sequence is in progress.
    bool inSequence() const { return needed_ != 0; }
    /// Abandons a sequence in progress; returns whether one was (so the caller emits U+FFFD).
    bool interrupt()
    {
        bool was = needed_ != 0;
        needed_ = 0;
        return was;
    }

private:
    template <typename Emit> void start(uint8_t byte, Emit&& emit)
    {
        lower_ = 0x80;
        upper_ = 0xBF;
        if (byte < 0x80) {
            emit(char32_t(byte));
        } else if (byte >= 0xC2 && byte <= 0xDF) {
            needed_ = 1;
            codepoint_ = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            needed_ = 2;
            codepoint_ = byte & 0x0F;
            if (byte == 0xE0)
                lower_ = 0xA0; // overlong
            if (byte == 0xED)
                upper_ = 0x9F; // surrogates
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            needed_ = 3;
            codepoint_ = byte & 0x07;
            if (byte == 0xF0)
                lower_ = 0x90; // overlong
            if (byte == 0xF4)
                upper_ = 0x8F; // beyond U+10FFFF
        } else {
            emit(kReplacement);
        }
    }

    char32_t codepoint_ = 0;
    int needed_ = 0;
    uint8_t lower_ = 0x80;
    uint8_t upper_ = 0xBF;
};

} // namespace term
