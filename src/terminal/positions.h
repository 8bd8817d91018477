#pragma once

#include <compare>
#include <cstdint>

namespace term {

/// A cell named by its absolute line (counted from the first line the terminal ever had, never
/// renumbered when old lines are dropped) and its column.
struct AbsPos {
    int64_t line = 0;
    int column = 0;
    friend constexpr auto operator<=>(const AbsPos&, const AbsPos&) = default;
};

/// A cell of the live screen: row 0 is the first row below the scrollback.
struct ScreenPos {
    int row = 0;
    int column = 0;
    friend constexpr auto operator<=>(const ScreenPos&, const ScreenPos&) = default;
};

/// A cell of a view scrolled so that absolute line `topLine` is its first row.
struct ViewportPos {
    int row = 0;
    int column = 0;
    friend constexpr auto operator<=>(const ViewportPos&, const ViewportPos&) = default;
};

/// The absolute position of a screen cell, given the absolute line of screen row 0.
constexpr AbsPos absFromScreen(ScreenPos p, int64_t screenTopLine)
{
    return AbsPos{screenTopLine + p.row, p.column};
}
/// The screen position of an absolute cell (rows outside the screen are negative or ≥ rows).
constexpr ScreenPos screenFromAbs(AbsPos p, int64_t screenTopLine)
{
    return ScreenPos{int(p.line - screenTopLine), p.column};
}
/// The absolute position of a viewport cell, given the absolute line of the view's top row.
constexpr AbsPos absFromViewport(ViewportPos p, int64_t viewportTopLine)
{
    return AbsPos{viewportTopLine + p.row, p.column};
}
/// The viewport position of an absolute cell (rows outside the view are negative or ≥ rows).
constexpr ViewportPos viewportFromAbs(AbsPos p, int64_t viewportTopLine)
{
    return ViewportPos{int(p.line - viewportTopLine), p.column};
}

} // namespace term
