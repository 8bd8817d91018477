#pragma once

#include <QColor>

namespace hosted {

/// The opaque colour the raster engine leaves where `layer` is filled over the opaque `below`:
/// the layer's alpha blended into 8-bit channels with its rounding, so a colour composed ahead
/// of time matches, pixel for pixel, the same fills painted one over another.
QColor blendedOver(const QColor& below, const QColor& layer);

} // namespace hosted
