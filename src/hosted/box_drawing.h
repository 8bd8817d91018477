#pragma once

#include <QPainterPath>
#include <QRect>

#include <vector>

namespace hosted {

/// Box drawing (U+2500–U+257F), block elements (U+2580–U+259F) and the Powerline separators
/// (U+E0B0–U+E0B3), drawn to fill their cell exactly instead of taken from the font, so lines
/// and blocks of neighbouring cells meet without gaps or overlaps.
///
/// The geometry, in whole pixels of the cell rectangle `cell`:
/// - a light line is max(1, round(height / 16)) pixels thick, a heavy one twice that plus one; a
///   double line is two light lines with a light line's gap between them;
/// - a horizontal line is centred at top + (height − thickness) / 2 (rounded down), a vertical
///   one at left + (width − thickness) / 2; each arm runs from the centre to the cell's edge, so
///   it meets the arm of the neighbouring cell;
/// - where double lines meet, each of the two lines turns the corner on its own side: a line of
///   a double arm stops at the near line of the double arms across it when an arm on its own side
///   goes on from there, and a single arm meeting a double line that runs on through the centre
///   stops at the near line (unless it continues on the other side), so nothing shows in the gap
///   between two lines;
/// - a block element covers its eighths of the cell, each edge at left + round(width · n / 8)
///   (or top + round(height · n / 8)); shades are the whole cell at 25, 50 or 75 % opacity.
/// Rounded corners, diagonals and the Powerline triangles are paths over the same cell.
struct BoxShape {
    std::vector<QRect> rects; ///< filled with the text colour
    int alpha = 255; ///< for the shades
    QPainterPath fill; ///< filled, antialiased
    QPainterPath stroke; ///< stroked with a light line's width, antialiased
};

/// Whether `codepoint` is drawn by boxShape() rather than from the font.
bool isBoxDrawing(char32_t codepoint);

/// How `codepoint` covers `cell`; empty for a character that isBoxDrawing() does not take.
BoxShape boxShape(char32_t codepoint, const QRect& cell);

/// The thickness of a light line in a cell `height` pixels high.
int lightLineWidth(int height);

} // namespace hosted
