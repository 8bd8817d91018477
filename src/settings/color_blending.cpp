/*
 * Mixes two colours component by component as RGB.
 */
#include "settings/color_blending.h"

QColor blended(const QColor& color, double fraction, const QColor& with)
{
    const auto mix = [fraction](float from, float to) {
        // With fraction 0.25, 0.2 moved towards 0.6 gives 0.15 + 0.15 = 0.3.
        return static_cast<float>(from * (1.0 - fraction) + to * fraction);
    };
    const QColor a = color.toRgb();
    const QColor b = with.toRgb();
    return QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
        mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
}
