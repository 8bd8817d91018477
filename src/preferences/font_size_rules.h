#pragma once

#include "settings/setting_limits.h"

#include <QString>

#include <array>

/// The font sizes the preferences window offers, in points, ascending.
inline constexpr std::array<double, 4> allowedFontSizes = {12.0, 14.0, 16.0, 18.0};
static_assert(
    allowedFontSizes.front() == kSmallestFontSize && allowedFontSizes.back() == kLargestFontSize);

/// The allowed size closest to `size`; a tie goes to the smaller size, and a size that is not
/// a number gives the smallest.
double nearestAllowedFontSize(double size);

/// What the size control shows for a size: its points ("14 pt").
QString fontSizeText(double size);

/// The buttons of the size stepper.
inline constexpr int kSmallerSegment = 0;
inline constexpr int kLargerSegment = 1;

/// What one press of the size stepper does.
struct FontSizeStep {
    enum class Kind {
        Ignore, ///< not an allowed size, or not a stepper button
        Beep, ///< already at the end the button moves towards
        Resize, ///< `size` is the new size
    };
    Kind kind = Kind::Ignore;
    double size = 0;

    bool operator==(const FontSizeStep&) const = default;
};

/// The step from `selectedFontSize` that the stepper button `segment` asks for.
FontSizeStep adjustFontSize(double selectedFontSize, int segment);
