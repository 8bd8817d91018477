// Box drawing and block elements are drawn by the painter to fill their cells exactly: rendered
// at two cell sizes and compared pixel by pixel with the geometry rule (box_drawing.h).
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"

namespace {

// Whether pixel (x, y) of a cell w × h is covered, given the light line thickness t.
using Coverage = std::function<bool(int x, int y, int w, int h, int t)>;

int centred(int size, int width) { return (size - width) / 2; }
bool inHorizontalLine(int y, int h, int width)
{
    return y >= centred(h, width) && y < centred(h, width) + width;
}
bool inVerticalLine(int x, int w, int width)
{
    return x >= centred(w, width) && x < centred(w, width) + width;
}
int eighth(int size, int n) { return int(std::lround(size * n / 8.0)); }

// The two lines of a double line in a cell w × h: the upper and lower rows, the left and right
// columns (each t thick), and the single line's place between them.
struct DoubleLines {
    int x, y, t, upper, lower, left, right, middleRow, middleColumn;
    DoubleLines(int x, int y, int w, int h, int t)
        : x(x), y(y), t(t), upper(centred(h, 3 * t)), lower(upper + 2 * t), left(centred(w, 3 * t)),
          right(left + 2 * t), middleRow(centred(h, t)), middleColumn(centred(w, t))
    {}
    bool row(int top) const { return y >= top && y < top + t; }
    bool column(int start) const { return x >= start && x < start + t; }
    bool rows() const { return row(upper) || row(lower); }
    bool columns() const { return column(left) || column(right); }
};

struct BoxCase {
    const char* text;
    Coverage covered;
};

TEST(BoxDrawing, LinesAndBlocksFillTheirCellsPixelExactAtTwoSizes)
{
    const BoxCase cases[] = {
        {"─", [](int, int y, int, int h, int t) { return inHorizontalLine(y, h, t); }},
        {"━", [](int, int y, int, int h, int t) { return inHorizontalLine(y, h, 2 * t + 1); }},
        {"│", [](int x, int, int w, int, int t) { return inVerticalLine(x, w, t); }},
        {"┼",
            [](int x, int y, int w, int h, int t) {
                return inHorizontalLine(y, h, t) || inVerticalLine(x, w, t);
            }},
        {"┌",
            [](int x, int y, int w, int h, int t) {
                const bool across = inHorizontalLine(y, h, t) && x >= centred(w, t);
                const bool down = inVerticalLine(x, w, t) && y >= centred(h, t);
                return across || down;
            }},
        {"═", [](int x, int y, int w, int h, int t) { return DoubleLines(x, y, w, h, t).rows(); }},
        {"║",
            [](int x, int y, int w, int h, int t) { return DoubleLines(x, y, w, h, t).columns(); }},
        {"╔",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return (d.row(d.upper) && x >= d.left) || (d.row(d.lower) && x >= d.right) ||
                    (d.column(d.left) && y >= d.upper) || (d.column(d.right) && y >= d.lower);
            }},
        {"╗",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return (d.row(d.upper) && x < d.right + t) || (d.row(d.lower) && x < d.left + t) ||
                    (d.column(d.right) && y >= d.upper) || (d.column(d.left) && y >= d.lower);
            }},
        {"╚",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return (d.row(d.lower) && x >= d.left) || (d.row(d.upper) && x >= d.right) ||
                    (d.column(d.left) && y < d.lower + t) || (d.column(d.right) && y < d.upper + t);
            }},
        {"╝",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return (d.row(d.lower) && x < d.right + t) || (d.row(d.upper) && x < d.left + t) ||
                    (d.column(d.right) && y < d.lower + t) || (d.column(d.left) && y < d.upper + t);
            }},
        {"╠",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.column(d.left) ||
                    (d.column(d.right) && (y < d.upper + t || y >= d.lower)) ||
                    (d.rows() && x >= d.right);
            }},
        {"╣",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.column(d.right) ||
                    (d.column(d.left) && (y < d.upper + t || y >= d.lower)) ||
                    (d.rows() && x < d.left + t);
            }},
        {"╦",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.row(d.upper) || (d.row(d.lower) && (x < d.left + t || x >= d.right)) ||
                    (d.columns() && y >= d.lower);
            }},
        {"╩",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.row(d.lower) || (d.row(d.upper) && (x < d.left + t || x >= d.right)) ||
                    (d.columns() && y < d.upper + t);
            }},
        {"╬",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return (d.rows() && (x < d.left + t || x >= d.right)) ||
                    (d.columns() && (y < d.upper + t || y >= d.lower));
            }},
        // Single lines meeting double ones.
        {"╒",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return (d.rows() && x >= d.middleColumn) ||
                    (d.column(d.middleColumn) && y >= d.upper);
            }},
        {"╓",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return (d.row(d.middleRow) && x >= d.left) || (d.columns() && y >= d.middleRow);
            }},
        {"╟",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.columns() || (d.row(d.middleRow) && x >= d.right);
            }},
        {"╢",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.columns() || (d.row(d.middleRow) && x < d.left + t);
            }},
        {"╤",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.rows() || (d.column(d.middleColumn) && y >= d.lower);
            }},
        {"╧",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.rows() || (d.column(d.middleColumn) && y < d.upper + t);
            }},
        {"╪",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.rows() || d.column(d.middleColumn);
            }},
        {"╫",
            [](int x, int y, int w, int h, int t) {
                const DoubleLines d(x, y, w, h, t);
                return d.columns() || d.row(d.middleRow);
            }},
        {"█", [](int, int, int, int, int) { return true; }},
        {"▀", [](int, int y, int, int h, int) { return y < eighth(h, 4); }},
        {"▃", [](int, int y, int, int h, int) { return y >= eighth(h, 5); }},
        {"▐", [](int x, int, int w, int, int) { return x >= eighth(w, 4); }},
        {"▚",
            [](int x, int y, int w, int h, int) {
                return (x < eighth(w, 4)) == (y < eighth(h, 4));
            }},
    };
    for (const int points : {9, 17}) {
        SCOPED_TRACE(points);
        HostedTerminalView view;
        showForPixels(view, points, QSize(900, 1050));
        // Each character three times in a row, on rows of their own; the cursor stays below.
        QString text;
        for (const BoxCase& c : cases)
            text += QString::fromUtf8(c.text).repeated(3) + "\r\n";
        view.feedText(text);
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        const QSizeF cell = view.cellSize();
        for (int row = 0; row < int(std::size(cases)); ++row) {
            SCOPED_TRACE(cases[row].text);
            const int top = int(std::lround(row * cell.height()));
            const int h = int(std::lround((row + 1) * cell.height())) - top;
            const int light = std::max(1, int(std::lround(h / 16.0)));
            int wrong = 0;
            for (int column = 0; column < 3; ++column) {
                const int left = int(std::lround(column * cell.width()));
                const int w = int(std::lround((column + 1) * cell.width())) - left;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const bool expected = cases[row].covered(x, y, w, h, light);
                        const QColor pixel = image.pixelColor(left + x, top + y);
                        if (pixel != (expected ? QColor(Qt::white) : QColor(Qt::black)))
                            ++wrong;
                    }
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

} // namespace
