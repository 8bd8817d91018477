#pragma once

#include <cstdint>

namespace term {

/// A colour as the program chose it: the default, one of the 256 palette entries, or direct RGB.
enum class ColorKind : uint8_t { Default, Indexed, Rgb };

/// An 8-bit-per-channel colour.
struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

/// A cell's foreground or background, packed into 32 bits (kind in the top byte).
class Color {
public:
    constexpr Color() = default;
    /// The terminal's default foreground or background.
    static constexpr Color defaultColor() { return Color(); }
    /// Palette entry 0–255 (0–15 are the ANSI colours).
    static constexpr Color indexed(uint8_t index) { return Color(ColorKind::Indexed, index); }
    /// A direct 24-bit colour.
    static constexpr Color rgb(Rgb c)
    {
        return Color(ColorKind::Rgb, (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue);
    }

    /// Which of the three forms this colour has.
    constexpr ColorKind kind() const { return ColorKind(bits_ >> 24); }
    /// The palette index; meaningful for ColorKind::Indexed.
    constexpr uint8_t index() const { return uint8_t(bits_); }
    /// The direct colour; meaningful for ColorKind::Rgb.
    constexpr Rgb rgbValue() const
    {
        return Rgb{uint8_t(bits_ >> 16), uint8_t(bits_ >> 8), uint8_t(bits_)};
    }
    friend constexpr bool operator==(Color, Color) = default;

    /// The packed form; only the low 26 bits are ever set, so a cell may use the rest.
    constexpr uint32_t bits() const { return bits_; }
    /// A colour from its packed form.
    static constexpr Color fromBits(uint32_t bits) { return Color(bits); }
    static constexpr uint32_t kBitsMask = 0x03FFFFFF;

private:
    constexpr explicit Color(uint32_t bits) : bits_(bits) {}
    constexpr Color(ColorKind kind, uint32_t value) : bits_((uint32_t(kind) << 24) | value) {}
    uint32_t bits_ = 0;
};

} // namespace term
