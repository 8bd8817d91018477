#pragma once

#include <QFont>
#include <QSizeF>

class QWidget;

namespace hosted {

/// The scale from points to device pixels for `widget`: its window's device pixel ratio, else
/// the primary screen's, else 2; never below 1.
qreal devicePixelRatio(const QWidget* widget);

/// The size of one terminal cell for `font` at `scale`: the advance of "W" wide and ascent +
/// descent + leading high, each rounded up to whole device pixels and never below one point.
/// Drawing and click handling both use this, so they agree to the pixel.
QSizeF cellGeometry(const QFont& font, qreal scale);

/// The cell size for a glyph advance and a line height in points at `scale` (raised to 1).
QSizeF cellSizeFromMetrics(qreal advance, qreal lineHeight, qreal scale);

} // namespace hosted
