/*
 * Moves and blanks cells and rows of the current grid for line feeds, scrolling, erasing, and
 * inserting or deleting at the cursor. Vertical moves go through scrollUpWithin and
 * scrollDownWithin, which rotate whole rows when the margins span the full width and copy only the
 * cells between the margins otherwise. Sideways moves go through shiftCellsRight and
 * shiftCellsLeft, and erases end in eraseCells or a cleared row. Vacated cells take the pen's
 * background, and each change must leave the row's extent covering its non-blank cells and the row
 * marked for redraw.
 */
#include <algorithm>

#include "terminal/screen.h"

namespace term {

void Screen::indexAnyCase()
{
    pendingWrap_ = false;
    // A wrap that calls index() sets this again once index() has returned, so clearing it here
    // forgets only an earlier arrival.
    wrapArrivalRow_ = -1;
    if (row_ == bottom_) {
        // At the bottom margin but outside the side margins the cursor neither moves nor scrolls.
        if (column_ >= left_ && column_ <= right_)
            scrollUpWithin(top_, bottom_, 1, true);
    } else if (row_ < rows() - 1) {
        ++row_;
    }
}

void Screen::reverseIndex()
{
    pendingWrap_ = false;
    wrapArrivalRow_ = -1;
    if (row_ == top_) {
        if (column_ >= left_ && column_ <= right_)
            scrollDownWithin(top_, bottom_, 1);
    } else if (row_ > 0) {
        --row_;
    }
}

void Screen::scrollUpWithin(int top, int bottom, int n, bool feedScrollback)
{
    n = std::min(n, bottom - top + 1);
    if (n <= 0)
        return;
    if (hasFullWidthMargins()) {
        // Only rows leaving the top of the primary screen become history. They must be pushed
        // before the rotation and the clearing below destroy them.
        if (feedScrollback && top == 0 && grid_ == &primary_) {
            for (int r = 0; r < n; ++r)
                pushToScrollback(grid_->rowRef(r));
        }
        grid_->rotateUp(top, bottom, n);
        // With top 2, bottom 9 and n 3, the rotation leaves the old rows 2 to 4 in rows 7 to 9,
        // which are blanked for reuse.
        for (int r = bottom - n + 1; r <= bottom; ++r)
            grid_->clearRow(r, erasedCell());
    } else {
        // Runs downward because each row is read from n rows below; the opposite order would read
        // rows already overwritten. scrollDownWithin runs upward for the same reason.
        for (int r = top; r + n <= bottom; ++r) {
            std::copy(
                grid_->row(r + n) + left_, grid_->row(r + n) + right_ + 1, grid_->row(r) + left_);
            grid_->noteWritten(r, right_ + 1);
        }
        for (int r = std::max(bottom - n + 1, top); r <= bottom; ++r) {
            eraseCells(r, left_, right_ + 1, EraseKind::Normal);
        }
    }
    if (top == 0 && bottom == rows() - 1) {
        markAllDirty();
    } else {
        for (int r = top; r <= bottom; ++r)
            markDirty(r);
    }
}

void Screen::scrollDownWithin(int top, int bottom, int n)
{
    n = std::min(n, bottom - top + 1);
    if (n <= 0)
        return;
    if (hasFullWidthMargins()) {
        grid_->rotateDown(top, bottom, n);
        for (int r = top; r < top + n; ++r)
            grid_->clearRow(r, erasedCell());
    } else {
        for (int r = bottom; r - n >= top; --r) {
            std::copy(
                grid_->row(r - n) + left_, grid_->row(r - n) + right_ + 1, grid_->row(r) + left_);
            grid_->noteWritten(r, right_ + 1);
        }
        for (int r = top; r < top + n; ++r)
            eraseCells(r, left_, right_ + 1, EraseKind::Normal);
    }
    for (int r = top; r <= bottom; ++r)
        markDirty(r);
}

void Screen::eraseCells(int row, int from, int to, EraseKind kind)
{
    from = std::max(from, 0);
    to = std::min(to, columns());
    if (from >= to)
        return;
    // Must come before the erase: it finds a wide character cut by either edge from the cells the
    // erase replaces.
    splitWideAtEdges(grid_->row(row), from, to);
    if (!sparesProtected(kind)) {
        grid_->fill(row, from, to, erasedCell());
    } else {
        Cell* cells = grid_->row(row);
        for (int c = from; c < to; ++c) {
            if (!cells[c].isProtected())
                cells[c] = erasedCell();
        }
        // A coloured blank counts as content, and cells at or beyond the extent are taken as
        // blank, so the extent has to reach it.
        if (!erasedCell().isBlank())
            grid_->noteWritten(row, to);
    }
    markDirty(row);
}

void Screen::eraseRows(int from, int to, EraseKind kind)
{
    for (int r = from; r < to; ++r) {
        if (!sparesProtected(kind)) {
            grid_->clearRow(r, erasedCell());
            markDirty(r);
        } else {
            eraseCells(r, 0, columns(), kind);
        }
    }
}

void Screen::eraseInLine(EraseRange range, EraseKind kind)
{
    pendingWrap_ = false;
    const bool wholeRow = range == EraseRange::All || (range == EraseRange::ToEnd && column_ == 0);
    switch (range) {
    case EraseRange::ToEnd:
        eraseCells(row_, column_, columns(), kind);
        // The end of the row is gone, so its text no longer runs on into the next row. ToStart
        // leaves the flag alone.
        grid_->info(row_).wrapped = false;
        break;
    case EraseRange::ToStart: eraseCells(row_, 0, column_ + 1, kind); break;
    case EraseRange::All:
        eraseCells(row_, 0, columns(), kind);
        grid_->info(row_).wrapped = false;
        break;
    }
    // The row above no longer runs on into an erased row: a shell that redraws its prompt after
    // a reflow erases the rows it drew, and what is left above must not join the new prompt.
    if (wholeRow && row_ > 0 && row_ != wrapArrivalRow_)
        grid_->info(row_ - 1).wrapped = false;
}

void Screen::eraseInDisplay(EraseRange range, EraseKind kind)
{
    switch (range) {
    case EraseRange::ToEnd:
        eraseInLine(EraseRange::ToEnd, kind);
        eraseRows(row_ + 1, rows(), kind);
        break;
    case EraseRange::ToStart:
        eraseRows(0, row_, kind);
        eraseInLine(EraseRange::ToStart, kind);
        break;
    case EraseRange::All:
        eraseRows(0, rows(), kind);
        startNewEpoch(); // the screen's text is gone, and with it any selection of it
        break;
    }
    pendingWrap_ = false;
}

void Screen::eraseCharacters(int n)
{
    pendingWrap_ = false;
    // Capping n before the addition keeps a huge count from overflowing: at column 70 of 80 the
    // end is at most 150, which eraseCells clips to 80.
    eraseCells(row_, column_, column_ + std::min(n, columns()), EraseKind::Normal);
}

void Screen::shiftCellsRight(int row, int from, int right, int n)
{
    n = std::min(n, right - from + 1);
    Cell* cells = grid_->row(row);
    splitWideAtEdges(grid_->row(row), from, from + 1);
    if (right < columns() - 1)
        splitWideAtEdges(grid_->row(row), right, right + 1);
    // Copies from the right end because the ranges overlap. With from 10, right 79 and n 3, cells
    // 10 to 76 land on 13 to 79, and 10 to 12 are then blanked.
    std::copy_backward(cells + from, cells + right + 1 - n, cells + right + 1);
    std::fill(cells + from, cells + from + n, erasedCell());
    // A wide character pushed onto the margin has lost its right half.
    if (cells[right].isWide())
        cells[right] = erasedCell();
    grid_->noteWritten(row, right + 1);
    markDirty(row);
}

void Screen::shiftCellsLeft(int row, int from, int right, int n)
{
    n = std::min(n, right - from + 1);
    Cell* cells = grid_->row(row);
    splitWideAtEdges(grid_->row(row), from, from + 1);
    // The deleted cells may end with the left half of a wide character; its right half would
    // otherwise slide to the cursor alone.
    if (from + n <= right && cells[from + n].isPlaceholder())
        cells[from + n] = erasedCell();
    if (right < columns() - 1)
        splitWideAtEdges(grid_->row(row), right, right + 1);
    std::copy(cells + from + n, cells + right + 1, cells + from);
    std::fill(cells + right + 1 - n, cells + right + 1, erasedCell());
    if (!erasedCell().isBlank())
        grid_->noteWritten(row, right + 1);
    markDirty(row);
}

void Screen::insertCharacters(int n)
{
    pendingWrap_ = false;
    if (column_ < left_ || column_ > right_)
        return;
    shiftCellsRight(row_, column_, right_, n);
}

void Screen::deleteCharacters(int n)
{
    pendingWrap_ = false;
    if (column_ < left_ || column_ > right_)
        return;
    shiftCellsLeft(row_, column_, right_, n);
}

void Screen::insertLines(int n)
{
    pendingWrap_ = false;
    if (!cursorInsideMargins())
        return;
    // The cursor's row serves as the top of the region, so rows above it stay put.
    scrollDownWithin(row_, bottom_, n);
    column_ = left_;
}

void Screen::deleteLines(int n)
{
    pendingWrap_ = false;
    if (!cursorInsideMargins())
        return;
    // Deleted lines are discarded, even from row 0, and do not enter the scrollback.
    scrollUpWithin(row_, bottom_, n, false);
    column_ = left_;
}

void Screen::scrollUp(int n) { scrollUpWithin(top_, bottom_, n, true); }

void Screen::scrollDown(int n) { scrollDownWithin(top_, bottom_, n); }

void Screen::setLineSize(LineSize size)
{
    grid_->info(row_).size = size;
    markDirty(row_);
    if (size == LineSize::Single)
        return;
    doubleSizeLinesUsed_ = true;
    const int column = column_;
    keepCursorOnHalfLine();
    // A pending wrap belongs to the column the cursor was on, so it is dropped if the cursor had
    // to move.
    if (column_ != column)
        pendingWrap_ = false;
}

// On 80 columns the limit is 39, or 50 with the cursor at 50. A limit left of the cursor would
// make printNarrowRun's room negative before its conversion to size_t.
int Screen::doubleSizeLimit(int limit) const
{
    if (grid_->info(row_).size == LineSize::Single)
        return limit;
    // Never left of the cursor, which a cursor movement may have put beyond the middle.
    return std::max(std::min(limit, columns() / 2 - 1), column_);
}

void Screen::screenAlignmentTest()
{
    resetMargins();
    // Uses the default style, so the pen's colours and attributes do not show in the pattern.
    const Cell e = Cell::make('E', Style());
    for (int r = 0; r < rows(); ++r) {
        grid_->clearRow(r, Cell());
        grid_->fill(r, 0, columns(), e);
    }
    row_ = column_ = 0;
    pendingWrap_ = false;
    markAllDirty();
}

} // namespace term
