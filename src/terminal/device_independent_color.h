#pragma once

#include <optional>

#include "terminal/color.h"

namespace term {

/// The device-independent colour spaces an X colour string may name.
enum class ColorSpace : uint8_t { RgbIntensity, CieXyz, CieUvY, CieXyY, CieLab, CieLuv, TekHvc };

/// The 24-bit colour X's colour management gives three values of a space on a screen it knows
/// nothing about: its default screen (a Tektronix 19-inch monitor, white point from its
/// matrix) and that screen's measured channel intensities. nullopt for values outside the
/// space's range. A colour outside the screen's gamut is clipped to it.
std::optional<Rgb> deviceColor(ColorSpace space, double a, double b, double c);

} // namespace term
