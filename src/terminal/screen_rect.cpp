/*
 * Moves and edits blocks of cells on the active grid: columns sideways within the margins, and
 * rectangles copied, erased, filled or restyled in place. Column operations hand each row to the
 * cell shifters. Rectangle edges are inclusive while the grid calls take an exclusive end, hence
 * the + 1. Areas are used as given, except that copyRect clips against the destination.
 */
#include <algorithm>
#include <vector>

#include "terminal/screen.h"

namespace term {

// --- Columns ---

void Screen::scrollLeft(int n)
{
    for (int r = top_; r <= bottom_; ++r)
        shiftCellsLeft(r, left_, right_, n);
}

void Screen::scrollRight(int n)
{
    for (int r = top_; r <= bottom_; ++r)
        shiftCellsRight(r, left_, right_, n);
}

void Screen::insertColumns(int n)
{
    if (!cursorInsideMargins())
        return;
    // The rows from top_ to bottom_ all shift, not just the cursor's; cells left of column_ stay.
    for (int r = top_; r <= bottom_; ++r)
        shiftCellsRight(r, column_, right_, n);
}

void Screen::deleteColumns(int n)
{
    if (!cursorInsideMargins())
        return;
    for (int r = top_; r <= bottom_; ++r)
        shiftCellsLeft(r, column_, right_, n);
}

void Screen::backIndex()
{
    pendingWrap_ = false;
    // On the left margin the content moves and the cursor stays; anywhere else, even outside the
    // margins, the cursor steps left until column 0.
    if (column_ == left_)
        scrollRight(1);
    else if (column_ > 0)
        --column_;
}

void Screen::forwardIndex()
{
    pendingWrap_ = false;
    if (column_ == right_)
        scrollLeft(1);
    else if (column_ < columns() - 1)
        ++column_;
}

// --- Rectangular areas ---

void Screen::copyRect(Rect source, int top, int left)
{
    const int height = std::min(source.bottom - source.top, rows() - 1 - top) + 1;
    // With 80 columns, source columns 10 to 19 copied to column 75 give min(9, 4) + 1 = 5.
    const int width = std::min(source.right - source.left, columns() - 1 - left) + 1;
    if (height <= 0 || width <= 0)
        return;
    // Through a copy: the areas may overlap.
    std::vector<Cell> copy(size_t(height) * size_t(width));
    for (int r = 0; r < height; ++r) {
        const Cell* from = grid_->row(source.top + r) + source.left;
        std::copy(from, from + width, copy.begin() + r * width);
    }
    for (int r = 0; r < height; ++r) {
        Cell* cells = grid_->row(top + r);
        splitWideAtEdges(cells, left, left + width);
        std::copy(copy.begin() + r * width, copy.begin() + (r + 1) * width, cells + left);
        // A wide character cut by the source's edges loses its other half.
        Cell& first = cells[left];
        if (first.isPlaceholder())
            first = Cell::erased(first.background());
        Cell& last = cells[left + width - 1];
        if (last.isWide())
            last = Cell::erased(last.background());
        grid_->noteWritten(top + r, left + width);
        markDirty(top + r);
    }
}

void Screen::eraseRect(Rect area, EraseKind kind)
{
    for (int r = area.top; r <= area.bottom; ++r)
        eraseCells(r, area.left, area.right + 1, kind);
}

void Screen::fillRect(Rect area, uint32_t glyph)
{
    const Cell cell = Cell::make(glyph, pen_);
    for (int r = area.top; r <= area.bottom; ++r) {
        // Done before the fill, while both halves of a wide character crossing an edge are still
        // there.
        splitWideAtEdges(grid_->row(r), area.left, area.right + 1);
        grid_->fill(r, area.left, area.right + 1, cell);
        markDirty(r);
    }
}

void Screen::changeAttributes(Rect area, bool stream, uint8_t set, uint8_t clear, uint8_t reverse)
{
    for (int r = area.top; r <= area.bottom; ++r) {
        int from = area.left;
        int to = area.right;
        // A stream from row 2, column 10 to row 4, column 5 covers row 2 from column 10 on, all of
        // row 3, and columns 0 to 5 of row 4.
        if (stream) {
            from = r == area.top ? area.left : 0;
            to = r == area.bottom ? area.right : columns() - 1;
        }
        Cell* cells = grid_->row(r);
        for (int c = from; c <= to; ++c) {
            // Clear wins over set, and reverse flips the result: 0b01 with set 0b10, clear 0b01
            // and reverse 0b10 becomes 0b11, 0b10, then 0.
            uint8_t attributes = uint8_t(((cells[c].attributes() | set) & ~clear) ^ reverse);
            cells[c] = cells[c].withAttributes(attributes);
        }
        grid_->noteWritten(r, to + 1);
        markDirty(r);
    }
}

} // namespace term
