#pragma once

#include "session/background_frame_schedule.h"

#include <QColor>
#include <QRect>
#include <QRegion>

#include <vector>

/// A part of the background seen through translucent fills, listed from back to front.
struct BackgroundCover {
    QRegion region;
    std::vector<QColor> layers;
};

/// The colour a display shows where `layers` are drawn, in order, over `background`: each
/// fill is blended into the 8-bit result of the one below, as the raster engine does.
EightBitColor colorSeenThrough(const EightBitColor& background, const std::vector<QColor>& layers);

/// The part of a surface of `bounds` whose shown pixels change when its colour goes from
/// `before` to `after`. The covers do not overlap; what no cover holds is seen as it is.
QRegion regionChangedBy(const QRect& bounds, const std::vector<BackgroundCover>& covers,
    const EightBitColor& before, const EightBitColor& after);
