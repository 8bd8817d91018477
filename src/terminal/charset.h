#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace term {

/// The character sets a G0–G3 slot can hold.
enum class Charset : uint8_t { Ascii, DecSpecialGraphics, British };

/// Designations of G0–G3 and the shifts that pick which one prints.
struct CharsetState {
    std::array<Charset, 4> slots{};
    int gl = 0; ///< the slot invoked into GL by SI (0) or SO (1)
    int singleShift = -1; ///< SS2/SS3: slot for the next character only
    friend constexpr bool operator==(const CharsetState&, const CharsetState&) = default;

    /// Whether printing goes through unchanged (the fast path may be used).
    bool isPlainAscii() const { return slots[size_t(gl)] == Charset::Ascii && singleShift < 0; }
    /// The character an ASCII character prints as, using up a pending single shift.
    char32_t translate(char32_t c);
};

/// The character an ASCII byte shows in a character set.
char32_t mapCharset(Charset set, char32_t c);

} // namespace term
