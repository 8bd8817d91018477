#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace term {

/// The character sets a G0–G3 slot can hold.
enum class Charset : uint8_t { Ascii, DecSpecialGraphics, British, Latin1Supplement };

/// The character an ASCII byte shows in a character set.
char32_t mapCharset(Charset set, char32_t c);

/// Designations of G0–G3 and the shifts that pick which one prints.
struct CharsetState {
    std::array<Charset, 4> slots{};
    int gl = 0; ///< the slot invoked into GL by SI (0) or SO (1)
    int singleShift = -1; ///< SS2/SS3: slot for the next character only
    /// The slot locked into GR by LS1R, LS2R or LS3R; until one is, U+00A0–U+00FF print as
    /// themselves.
    int gr = -1;
    friend constexpr bool operator==(const CharsetState&, const CharsetState&) = default;

    /// Whether printing goes through unchanged (the fast path may be used).
    bool isPlainAscii() const { return slots[size_t(gl)] == Charset::Ascii && singleShift < 0; }
    /// The character an ASCII character prints as, using up a pending single shift.
    char32_t translate(char32_t c);
    /// The character U+00A0–U+00FF, the GR half, prints as once a set is locked into GR.
    char32_t translateHigh(char32_t c) const
    {
        return slots[size_t(gr)] == Charset::Latin1Supplement
            ? c
            : mapCharset(slots[size_t(gr)], c - 0x80);
    }
};

} // namespace term
