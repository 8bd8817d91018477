#include "session/background_covers.h"

#include "hosted/raster_blend.h"

EightBitColor colorSeenThrough(const EightBitColor& background, const std::vector<QColor>& layers)
{
    QColor seen(background[0], background[1], background[2]);
    for (const QColor& layer : layers)
        seen = hosted::blendedOver(seen, layer);
    return {seen.red(), seen.green(), seen.blue()};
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
