/*
 * Computes top-left corners for new windows, either cascaded from an anchor frame or centred in an
 * area.
 */
#include "app/window_placement.h"

#include <algorithm>

QPoint cascadedWindowPosition(
    const QRect& anchorFrame, const QSize& windowSize, const std::optional<QRect>& visibleArea)
{
    int x = anchorFrame.x() + kWindowCascadeOffset;
    int top = anchorFrame.y() + kWindowCascadeOffset;
    if (!visibleArea) {
        return {x, top};
    }
    const QRect& area = *visibleArea;
    // x() + width() rather than right(): QRect::right() is one pixel short of the edge.
    x = std::max(x, area.x());
    // In an area from 0 to 1000, a 400-wide window at 724 moves to 600; a 1200-wide one ends at
    // -200.
    x = std::min(x, area.x() + area.width() - windowSize.width());
    top = std::min(top, area.y() + area.height() - windowSize.height());
    top = std::max(top, area.y());
    return {x, top};
}

QPoint centredWindowPosition(const QSize& windowSize, const QRect& area)
{
    return {area.x() + (area.width() - windowSize.width()) / 2,
        area.y() + (area.height() - windowSize.height()) / 2};
}
