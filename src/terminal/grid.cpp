/*
 * Builds and resizes the cells of a screen and does the scrolls that moving base_ alone cannot
 * express. Those permute order_ only, so cells and row flags stay where they are stored.
 */
#include "terminal/grid.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace term {

Grid::Grid(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(size_t(columns) * size_t(rows)), order_(size_t(rows)),
      info_(size_t(rows))
{
    std::iota(order_.begin(), order_.end(), 0);
}

void Grid::fill(int r, int from, int to, Cell c)
{
    if (from >= to)
        return;
    Cell* cells = row(r);
    std::fill(cells + from, cells + to, c);
    if (!c.isBlank())
        noteWritten(r, to);
}

void Grid::normalizeOrder()
{
    // Afterwards order_ can be indexed by screen row. With base_ 2, order_[2] moves to the front
    // and is still row 0.
    std::rotate(order_.begin(), order_.begin() + base_, order_.end());
    base_ = 0;
}

void Grid::rotatePartUp(int top, int bottom, int n)
{
    normalizeOrder();
    auto first = order_.begin() + top;
    // n may be at most bottom - top + 1, here and in rotateDown.
    std::rotate(first, first + n, order_.begin() + bottom + 1);
}

void Grid::rotateDown(int top, int bottom, int n)
{
    normalizeOrder();
    auto last = order_.begin() + bottom + 1;
    std::rotate(order_.begin() + top, last - n, last);
}

void Grid::resize(int columns, int rows)
{
    Grid resized(columns, rows);
    int keptRows = std::min(rows, rows_);
    int keptColumns = std::min(columns, columns_);
    for (int r = 0; r < keptRows; ++r) {
        std::copy_n(row(r), keptColumns, resized.row(r));
        RowInfo& i = resized.info(r);
        i = info(r);
        i.extent = std::min(i.extent, keptColumns);
        // The row has lost its end, so it no longer runs on into the next.
        if (keptColumns < columns_)
            i.wrapped = false;
    }
    *this = std::move(resized);
}

} // namespace term
