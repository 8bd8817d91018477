#include "hosted/box_drawing.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace hosted {

namespace {

// The weight of each arm of a box-drawing character.
enum Weight : uint8_t { None = 0, Light = 1, Heavy = 2, Double = 3 };

struct Arms {
    uint8_t up = None;
    uint8_t right = None;
    uint8_t down = None;
    uint8_t left = None;
};

constexpr Arms arms(uint8_t up, uint8_t right, uint8_t down, uint8_t left)
{
    return Arms{up, right, down, left};
}

// U+2500–U+257F by code point offset; dashed lines are their solid selves with gaps, arcs and
// diagonals are drawn as paths (their entries are unused).
constexpr std::array<Arms, 0x80> kArms = {
    arms(0, 1, 0, 1), arms(0, 2, 0, 2), arms(1, 0, 1, 0), arms(2, 0, 2, 0), // 2500
    arms(0, 1, 0, 1), arms(0, 2, 0, 2), arms(1, 0, 1, 0), arms(2, 0, 2, 0), // 2504 dashes
    arms(0, 1, 0, 1), arms(0, 2, 0, 2), arms(1, 0, 1, 0), arms(2, 0, 2, 0), // 2508 dashes
    arms(0, 1, 1, 0), arms(0, 2, 1, 0), arms(0, 1, 2, 0), arms(0, 2, 2, 0), // 250C
    arms(0, 0, 1, 1), arms(0, 0, 1, 2), arms(0, 0, 2, 1), arms(0, 0, 2, 2), // 2510
    arms(1, 1, 0, 0), arms(1, 2, 0, 0), arms(2, 1, 0, 0), arms(2, 2, 0, 0), // 2514
    arms(1, 0, 0, 1), arms(1, 0, 0, 2), arms(2, 0, 0, 1), arms(2, 0, 0, 2), // 2518
    arms(1, 1, 1, 0), arms(1, 2, 1, 0), arms(2, 1, 1, 0), arms(1, 1, 2, 0), // 251C
    arms(2, 1, 2, 0), arms(2, 2, 1, 0), arms(1, 2, 2, 0), arms(2, 2, 2, 0), // 2520
    arms(1, 0, 1, 1), arms(1, 0, 1, 2), arms(2, 0, 1, 1), arms(1, 0, 2, 1), // 2524
    arms(2, 0, 2, 1), arms(2, 0, 1, 2), arms(1, 0, 2, 2), arms(2, 0, 2, 2), // 2528
    arms(0, 1, 1, 1), arms(0, 1, 1, 2), arms(0, 2, 1, 1), arms(0, 2, 1, 2), // 252C
    arms(0, 1, 2, 1), arms(0, 1, 2, 2), arms(0, 2, 2, 1), arms(0, 2, 2, 2), // 2530
    arms(1, 1, 0, 1), arms(1, 1, 0, 2), arms(1, 2, 0, 1), arms(1, 2, 0, 2), // 2534
    arms(2, 1, 0, 1), arms(2, 1, 0, 2), arms(2, 2, 0, 1), arms(2, 2, 0, 2), // 2538
    arms(1, 1, 1, 1), arms(1, 1, 1, 2), arms(1, 2, 1, 1), arms(1, 2, 1, 2), // 253C
    arms(2, 1, 1, 1), arms(1, 1, 2, 1), arms(2, 1, 2, 1), arms(2, 1, 1, 2), // 2540
    arms(2, 2, 1, 1), arms(1, 1, 2, 2), arms(1, 2, 2, 1), arms(2, 2, 1, 2), // 2544
    arms(1, 2, 2, 2), arms(2, 1, 2, 2), arms(2, 2, 2, 1), arms(2, 2, 2, 2), // 2548
    arms(0, 1, 0, 1), arms(0, 2, 0, 2), arms(1, 0, 1, 0), arms(2, 0, 2, 0), // 254C dashes
    arms(0, 3, 0, 3), arms(3, 0, 3, 0), arms(0, 3, 1, 0), arms(0, 1, 3, 0), // 2550
    arms(0, 3, 3, 0), arms(0, 0, 1, 3), arms(0, 0, 3, 1), arms(0, 0, 3, 3), // 2554
    arms(1, 3, 0, 0), arms(3, 1, 0, 0), arms(3, 3, 0, 0), arms(1, 0, 0, 3), // 2558
    arms(3, 0, 0, 1), arms(3, 0, 0, 3), arms(1, 3, 1, 0), arms(3, 1, 3, 0), // 255C
    arms(3, 3, 3, 0), arms(1, 0, 1, 3), arms(3, 0, 3, 1), arms(3, 0, 3, 3), // 2560
    arms(0, 3, 1, 3), arms(0, 1, 3, 1), arms(0, 3, 3, 3), arms(1, 3, 0, 3), // 2564
    arms(3, 1, 0, 1), arms(3, 3, 0, 3), arms(1, 3, 1, 3), arms(3, 1, 3, 1), // 2568
    arms(3, 3, 3, 3), arms(0, 0, 0, 0), arms(0, 0, 0, 0), arms(0, 0, 0, 0), // 256C, arcs
    arms(0, 0, 0, 0), arms(0, 0, 0, 0), arms(0, 0, 0, 0), arms(0, 0, 0, 0), // 2570 arc, diagonals
    arms(0, 0, 0, 1), arms(1, 0, 0, 0), arms(0, 1, 0, 0), arms(0, 0, 1, 0), // 2574
    arms(0, 0, 0, 2), arms(2, 0, 0, 0), arms(0, 2, 0, 0), arms(0, 0, 2, 0), // 2578
    arms(0, 2, 0, 1), arms(1, 0, 2, 0), arms(0, 1, 0, 2), arms(2, 0, 1, 0), // 257C
};

// How many dashes the dashed lines have (0: solid).
int dashesOf(char32_t c)
{
    switch (c) {
    case 0x2504:
    case 0x2505:
    case 0x2506:
    case 0x2507: return 3;
    case 0x2508:
    case 0x2509:
    case 0x250A:
    case 0x250B: return 4;
    case 0x254C:
    case 0x254D:
    case 0x254E:
    case 0x254F: return 2;
    default: return 0;
    }
}

struct Lines {
    const QRect& cell;
    const Arms& arms;
    int light;
    int heavy;

    int thickness(uint8_t weight) const { return weight == Heavy ? heavy : light; }
    // The first pixel of a line `width` thick centred across `size` pixels from `start`.
    static int centred(int start, int size, int width) { return start + (size - width) / 2; }

    // An arm from the centre to an edge, as one or two lines: a horizontal one to the left or
    // (toEnd) right edge, a vertical one to the top or (toEnd) bottom edge.
    void arm(std::vector<QRect>& out, bool horizontal, bool toEnd) const
    {
        const uint8_t weight =
            horizontal ? (toEnd ? arms.right : arms.left) : (toEnd ? arms.down : arms.up);
        const uint8_t opposite =
            horizontal ? (toEnd ? arms.left : arms.right) : (toEnd ? arms.up : arms.down);
        // The arms across this one, above and below it or left and right of it.
        const uint8_t before = horizontal ? arms.up : arms.left;
        const uint8_t after = horizontal ? arms.down : arms.right;
        const int start = horizontal ? cell.left() : cell.top();
        const int size = horizontal ? cell.width() : cell.height();
        // The arm reaches into the centre far enough to meet the widest arm across it.
        const int acrossWidth = std::max(span(before), span(after));
        const int centreStart = centred(start, size, acrossWidth);
        const int centreEnd = centreStart + acrossWidth;
        const std::vector<int> lines = horizontal ? rowsOf(weight, cell.top(), cell.height())
                                                  : rowsOf(weight, cell.left(), cell.width());
        for (size_t line = 0; line < lines.size(); ++line) {
            const bool stopsAtNearLine = stopsAtDoubleLine(weight, line, before, after, opposite);
            const int from = !toEnd ? start : stopsAtNearLine ? centreEnd - light : centreStart;
            const int to = toEnd ? start + size : stopsAtNearLine ? centreStart + light : centreEnd;
            const int first = lines[line];
            const int last = lines[line] + thickness(weight) - 1;
            out.push_back(horizontal ? QRect(QPoint(from, first), QPoint(to - 1, last))
                                     : QRect(QPoint(first, from), QPoint(last, to - 1)));
        }
    }
    // Whether line `line` of an arm (0 the upper or left one of a double arm) ends at the near
    // line of the double arms across it (`before`: up or left; `after`: down or right) instead of
    // reaching the far one, so that nothing shows between the two lines. A double arm's line
    // stops where an arm on its own side continues the double line around the corner; a single
    // line stops at a double line running on through the centre, unless it continues past it.
    static bool stopsAtDoubleLine(
        uint8_t weight, size_t line, uint8_t before, uint8_t after, uint8_t opposite)
    {
        if (before != Double && after != Double)
            return false;
        if (weight == Double)
            return (line == 0 ? before : after) == Double;
        return before == Double && after == Double && opposite == None;
    }
    // Where the one or two lines of an arm start across the cell.
    std::vector<int> rowsOf(uint8_t weight, int start, int size) const
    {
        if (weight != Double)
            return {centred(start, size, thickness(weight))};
        const int first = centred(start, size, 3 * light);
        return {first, first + 2 * light};
    }
    // The width an arm of `weight` takes across the centre.
    int span(uint8_t weight) const
    {
        return weight == None ? 0 : weight == Double ? 3 * light : thickness(weight);
    }
};

// Cuts solid lines into `dashes` dashes with gaps between them, along the line's direction.
std::vector<QRect> dashed(
    const std::vector<QRect>& lines, int dashes, bool horizontal, const QRect& cell)
{
    std::vector<QRect> out;
    const int length = horizontal ? cell.width() : cell.height();
    const int start = horizontal ? cell.left() : cell.top();
    for (const QRect& line : lines) {
        for (int dash = 0; dash < dashes; ++dash) {
            // Each dash takes its share of the cell less a gap, so dashes of neighbouring cells
            // keep the same rhythm.
            const int from = start + length * dash / dashes;
            const int to =
                start + length * (dash + 1) / dashes - std::max(1, length / (4 * dashes));
            if (to <= from)
                continue;
            out.push_back(horizontal
                    ? QRect(QPoint(from, line.top()), QPoint(to - 1, line.bottom()))
                    : QRect(QPoint(line.left(), from), QPoint(line.right(), to - 1)));
        }
    }
    return out;
}

int eighth(int start, int size, int n) { return start + int(std::lround(size * n / 8.0)); }

// The rectangle of block-element eighths: columns [left, right) and rows [top, bottom) of 8.
QRect eighths(const QRect& cell, int left, int top, int right, int bottom)
{
    return QRect(
        QPoint(eighth(cell.left(), cell.width(), left), eighth(cell.top(), cell.height(), top)),
        QPoint(eighth(cell.left(), cell.width(), right) - 1,
            eighth(cell.top(), cell.height(), bottom) - 1));
}

BoxShape blockElement(char32_t c, const QRect& cell)
{
    BoxShape shape;
    auto add = [&](int left, int top, int right, int bottom) {
        shape.rects.push_back(eighths(cell, left, top, right, bottom));
    };
    if (c == 0x2580) {
        add(0, 0, 8, 4);
    } else if (c >= 0x2581 && c <= 0x2588) {
        add(0, 8 - int(c - 0x2580), 8, 8); // lower n eighths, 2588 the full block
    } else if (c >= 0x2589 && c <= 0x258F) {
        add(0, 0, 8 - int(c - 0x2588), 8); // left 7/8 down to 1/8
    } else if (c == 0x2590) {
        add(4, 0, 8, 8);
    } else if (c >= 0x2591 && c <= 0x2593) {
        add(0, 0, 8, 8);
        shape.alpha = 64 * int(c - 0x2590);
    } else if (c == 0x2594) {
        add(0, 0, 8, 1);
    } else if (c == 0x2595) {
        add(7, 0, 8, 8);
    } else {
        // The quadrants U+2596–U+259F: bits for upper left, upper right, lower left, lower right.
        static constexpr std::array<uint8_t, 10> kQuadrants = {
            0b0010, 0b0001, 0b1000, 0b1011, 0b1001, 0b1110, 0b1101, 0b0100, 0b0110, 0b0111};
        const uint8_t bits = kQuadrants[size_t(c - 0x2596)];
        if (bits & 0b1000)
            add(0, 0, 4, 4);
        if (bits & 0b0100)
            add(4, 0, 8, 4);
        if (bits & 0b0010)
            add(0, 4, 4, 8);
        if (bits & 0b0001)
            add(4, 4, 8, 8);
    }
    return shape;
}

BoxShape pathShape(char32_t c, const QRect& cell)
{
    BoxShape shape;
    const QRectF box(cell);
    const qreal light = lightLineWidth(cell.height());
    const qreal cx = cell.left() + (cell.width() - light) / 2 + light / 2;
    const qreal cy = cell.top() + (cell.height() - light) / 2 + light / 2;
    switch (c) {
    case 0x256D: // arcs: from the edge the two arms reach, round through the centre
    case 0x256E:
    case 0x256F:
    case 0x2570: {
        const bool right = c == 0x256D || c == 0x2570;
        const bool down = c == 0x256D || c == 0x256E;
        const QPointF horizontalEnd(right ? box.right() + 1 : box.left(), cy);
        const QPointF verticalEnd(cx, down ? box.bottom() + 1 : box.top());
        shape.stroke.moveTo(horizontalEnd);
        shape.stroke.quadTo(QPointF(cx, cy), verticalEnd);
        break;
    }
    case 0x2571:
        shape.stroke.moveTo(box.right() + 1, box.top());
        shape.stroke.lineTo(box.left(), box.bottom() + 1);
        break;
    case 0x2572:
        shape.stroke.moveTo(box.left(), box.top());
        shape.stroke.lineTo(box.right() + 1, box.bottom() + 1);
        break;
    case 0x2573:
        shape.stroke.moveTo(box.right() + 1, box.top());
        shape.stroke.lineTo(box.left(), box.bottom() + 1);
        shape.stroke.moveTo(box.left(), box.top());
        shape.stroke.lineTo(box.right() + 1, box.bottom() + 1);
        break;
    case 0xE0B0: // Powerline: solid and hollow arrows pointing right, then left
    case 0xE0B2: {
        const bool toRight = c == 0xE0B0;
        const qreal base = toRight ? box.left() : box.right() + 1;
        const qreal tip = toRight ? box.right() + 1 : box.left();
        shape.fill.moveTo(base, box.top());
        shape.fill.lineTo(tip, box.top() + box.height() / 2);
        shape.fill.lineTo(base, box.bottom() + 1);
        shape.fill.closeSubpath();
        break;
    }
    case 0xE0B1:
    case 0xE0B3: {
        const bool toRight = c == 0xE0B1;
        const qreal base = toRight ? box.left() : box.right() + 1;
        const qreal tip = toRight ? box.right() + 1 - light : box.left() + light;
        shape.stroke.moveTo(base, box.top());
        shape.stroke.lineTo(tip, box.top() + box.height() / 2);
        shape.stroke.lineTo(base, box.bottom() + 1);
        break;
    }
    default: break;
    }
    return shape;
}

} // namespace

int lightLineWidth(int height) { return std::max(1, int(std::lround(height / 16.0))); }

bool isBoxDrawing(char32_t codepoint)
{
    return (codepoint >= 0x2500 && codepoint <= 0x259F) ||
        (codepoint >= 0xE0B0 && codepoint <= 0xE0B3);
}

BoxShape boxShape(char32_t c, const QRect& cell)
{
    if (!isBoxDrawing(c) || cell.isEmpty())
        return {};
    if (c >= 0x2580)
        return c >= 0xE0B0 ? pathShape(c, cell) : blockElement(c, cell);
    if (c >= 0x256D && c <= 0x2573)
        return pathShape(c, cell);
    const Arms a = kArms[size_t(c - 0x2500)];
    const int light = lightLineWidth(cell.height());
    const Lines lines{cell, a, light, 2 * light + 1};
    BoxShape shape;
    if (a.left != None)
        lines.arm(shape.rects, true, false);
    if (a.right != None)
        lines.arm(shape.rects, true, true);
    if (a.up != None)
        lines.arm(shape.rects, false, false);
    if (a.down != None)
        lines.arm(shape.rects, false, true);
    if (const int dashes = dashesOf(c)) {
        // A dashed line is the solid line across the whole cell, cut into dashes.
        const bool horizontal = a.left != None;
        shape.rects = dashed({shape.rects[0] | shape.rects[1]}, dashes, horizontal, cell);
    }
    return shape;
}

} // namespace hosted
