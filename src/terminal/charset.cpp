/*
 * Maps characters through the sets designated to G0–G3, with a pending single shift taking
 * precedence over the locked GL slot.
 */
#include "terminal/charset.h"

namespace term {

namespace {

// DEC Special Graphics for 0x5F–0x7E (VT100 line drawing).
constexpr std::array<char32_t, 32> kDecSpecial = {
    0x00A0,
    0x25C6,
    0x2592,
    0x2409,
    0x240C,
    0x240D,
    0x240A,
    0x00B0,
    0x00B1,
    0x2424,
    0x240B,
    0x2518,
    0x2510,
    0x250C,
    0x2514,
    0x253C,
    0x23BA,
    0x23BB,
    0x2500,
    0x23BC,
    0x23BD,
    0x251C,
    0x2524,
    0x2534,
    0x252C,
    0x2502,
    0x2264,
    0x2265,
    0x03C0,
    0x2260,
    0x00A3,
    0x00B7,
};

} // namespace

char32_t CharsetState::translate(char32_t c)
{
    int slot = singleShift >= 0 ? singleShift : gl;
    // Cleared even when the set leaves the character unchanged, so a shift covers one character.
    singleShift = -1;
    return mapCharset(slots[size_t(slot)], c);
}

char32_t mapCharset(Charset set, char32_t c)
{
    switch (set) {
    case Charset::DecSpecialGraphics:
        // 'q' is 0x71, giving index 18 and U+2500, the horizontal line.
        if (c >= 0x5F && c <= 0x7E)
            return kDecSpecial[c - 0x5F];
        return c;
    case Charset::British: return c == '#' ? char32_t(0x00A3) : c;
    case Charset::Latin1Supplement: return c >= 0x20 && c <= 0x7F ? c + 0x80 : c;
    case Charset::Ascii: return c;
    }
    return c;
}

} // namespace term
