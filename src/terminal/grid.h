#pragma once

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "terminal/cell.h"
#include "terminal/cell_runs.h"
#include "terminal/line_view.h"
#include "terminal/listener.h"

namespace term {

/// Per-row flags of a screen row.
struct RowInfo {
    bool wrapped = false;
    LineSize size = LineSize::Single; // beside the flag, where it costs no room
    PromptMarks marks;
    /// Cells at or beyond this column are blank; lets clearing touch only what was written.
    int extent = 0;
};

/// The cells of one screen (primary or alternate). Rows are reached through an order table, so
/// scrolling a region moves row indices instead of cells.
class Grid {
public:
    Grid(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }

    Cell* row(int r) { return cells_.data() + rowStart(r); }
    const Cell* row(int r) const { return cells_.data() + rowStart(r); }
    std::span<const Cell> rowCells(int r) const { return {row(r), size_t(columns_)}; }
    RowInfo& info(int r) { return info_[physical(r)]; }
    /// A row's cells and flags, found with one lookup.
    struct RowRef {
        Cell* cells;
        RowInfo& info;
    };
    RowRef rowRef(int r)
    {
        size_t p = physical(r);
        return RowRef{cells_.data() + p * size_t(columns_), info_[p]};
    }
    const RowInfo& info(int r) const { return info_[physical(r)]; }

    /// Records that cells before endColumn of row r may be non-blank.
    void noteWritten(int r, int endColumn)
    {
        RowInfo& i = info(r);
        if (endColumn > i.extent)
            i.extent = endColumn;
    }
    /// Sets cells [from, to) of row r to c.
    void fill(int r, int from, int to, Cell c);
    /// Erases a whole row to `erased` and drops its wrap flag and mark.
    void clearRow(int r, Cell erased) { clearRow(rowRef(r), erased); }
    void clearRow(RowRef row, Cell erased)
    {
        if (erased.isBlank()) {
            clearCells(row.cells, size_t(std::min(row.info.extent, columns_)));
            row.info.extent = 0;
        } else {
            std::fill(row.cells, row.cells + columns_, erased);
            row.info.extent = columns_;
        }
        row.info.wrapped = false;
        if (row.info.marks.any())
            row.info.marks = PromptMarks();
        row.info.size = LineSize::Single;
    }
    /// The number of cells of row r up to its last non-blank one (what the scrollback stores).
    int storedLength(int r) const
    {
        size_t p = physical(r);
        return storedLength(cells_.data() + p * size_t(columns_), info_[p]);
    }
    int storedLength(const Cell* cells, const RowInfo& info) const
    {
        int length = std::min(info.extent, columns_);
        while (length > 0 && cells[length - 1].isBlank())
            --length;
        return length;
    }

    /// Moves rows [top, bottom] up by n: the first n rows come out at the bottom, uncleared.
    void rotateUp(int top, int bottom, int n)
    {
        if (top == 0 && bottom == rows_ - 1) {
            base_ += n;
            if (base_ >= rows_)
                base_ -= rows_;
        } else {
            rotatePartUp(top, bottom, n);
        }
    }
    /// Moves rows [top, bottom] down by n: the last n rows come out at the top, uncleared.
    void rotateDown(int top, int bottom, int n);
    /// Changes the size, keeping the top-left cells (no reflow).
    void resize(int columns, int rows);

private:
    // Rows are kept in storage order_[(base_ + r) mod rows]: scrolling the whole screen only
    // moves base_, and scrolling part of it rotates order_.
    size_t physical(int r) const
    {
        int i = r + base_;
        if (i >= rows_)
            i -= rows_;
        return size_t(order_[size_t(i)]);
    }
    size_t rowStart(int r) const { return physical(r) * size_t(columns_); }
    void normalizeOrder();
    void rotatePartUp(int top, int bottom, int n);

    int columns_;
    int rows_;
    std::vector<Cell> cells_;
    std::vector<int> order_;
    int base_ = 0;
    std::vector<RowInfo> info_;
};

} // namespace term
