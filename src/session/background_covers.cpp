#include "session/background_covers.h"

namespace {

// x / 255, rounded, for x in [0, 255 × 255]: the raster engine's division.
int divideBy255(int x) { return (x + (x >> 8) + 0x80) >> 8; }

int blendedChannel(int below, int layer, int alpha)
{
    return divideBy255(layer * alpha) + divideBy255(below * (255 - alpha));
}

} // namespace

EightBitColor colorSeenThrough(const EightBitColor& background, const std::vector<QColor>& layers)
{
    EightBitColor seen = background;
    for (const QColor& layer : layers) {
        const int alpha = layer.alpha();
        seen = {blendedChannel(seen[0], layer.red(), alpha),
            blendedChannel(seen[1], layer.green(), alpha),
            blendedChannel(seen[2], layer.blue(), alpha)};
    }
    return seen;
}

QRegion regionChangedBy(const QRect& bounds, const std::vector<BackgroundCover>& covers,
    const EightBitColor& before, const EightBitColor& after)
{
    if (before == after) {
        return {};
    }
    QRegion uncovered(bounds);
    QRegion changed;
    for (const BackgroundCover& cover : covers) {
        uncovered -= cover.region;
        if (colorSeenThrough(before, cover.layers) != colorSeenThrough(after, cover.layers)) {
            changed += cover.region;
        }
    }
    return (changed + uncovered) & bounds;
}
