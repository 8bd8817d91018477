#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

/// How far right of and below its anchor a new terminal window appears.
inline constexpr int kWindowCascadeOffset = 24;

/// Where a new window of `windowSize` goes when `anchorFrame` is the frame of the window it
/// cascades from and `visibleArea` the usable part of the anchor's screen (none when there is no
/// screen at all). Returns the new frame's top-left corner.
///
/// Qt's y axis points down, so "24 below the anchor" adds 24 to the anchor's top. The window is
/// then kept inside the visible area in a fixed order: first its left edge is moved right of the
/// area's left edge, then its right edge left of the area's right edge; first its bottom edge
/// above the area's bottom, then its top edge below the area's top. The later rule wins, so a
/// window wider than the area ends with its right edge on the area's right edge, and a window
/// taller than the area with its top edge on the area's top.
QPoint cascadedWindowPosition(
    const QRect& anchorFrame, const QSize& windowSize, const std::optional<QRect>& visibleArea);

/// The top-left corner that centres a window of `windowSize` in `area`.
QPoint centredWindowPosition(const QSize& windowSize, const QRect& area);
