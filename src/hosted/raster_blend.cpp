#include "hosted/raster_blend.h"

namespace hosted {

namespace {

// x / 255, rounded, for x in [0, 255 × 255]: the raster engine's division.
int divideBy255(int x) { return (x + (x >> 8) + 0x80) >> 8; }

int blendedChannel(int below, int layer, int alpha)
{
    return divideBy255(layer * alpha) + divideBy255(below * (255 - alpha));
}

} // namespace

QColor blendedOver(const QColor& below, const QColor& layer)
{
    const int alpha = layer.alpha();
    return QColor(blendedChannel(below.red(), layer.red(), alpha),
        blendedChannel(below.green(), layer.green(), alpha),
        blendedChannel(below.blue(), layer.blue(), alpha));
}

} // namespace hosted
