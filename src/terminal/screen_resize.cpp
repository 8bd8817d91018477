#include <algorithm>

#include "terminal/reflow.h"
#include "terminal/screen.h"

namespace term {

namespace {

// The cells a row contributes to its logical line: up to the last non-empty cell when the text
// goes on (a wide character that wrapped early left an empty last cell), and up to the last
// non-blank cell (which keeps erased cells with a colour) when the line ends there.
ReflowRow reflowRow(std::span<const Cell> cells, bool wrapped, PromptMarkKind mark, size_t stored) {
  size_t length = stored;
  if (wrapped) {
    while (length > 0 && cells[length - 1].isEmpty()) --length;
  }
  return ReflowRow{std::vector<Cell>(cells.begin(), cells.begin() + std::ptrdiff_t(length)), wrapped, mark};
}

}  // namespace

void Screen::resize(int columns, int rows) {
  if (columns == this->columns() && rows == this->rows()) return;
  const bool primaryActive = grid_ == &primary_;
  reflowPrimary(columns, rows);
  alternate_.resize(columns, rows);
  resetMargins();
  resetTabStops();
  if (!primaryActive) {
    clampCursor();
    pendingWrap_ = false;
  }
  dirty_.assign(size_t(rows), 1);
  markAllDirty();
  startNewEpoch();
}

void Screen::reflowPrimary(int columns, int rows) {
  const bool primaryActive = grid_ == &primary_;
  std::vector<ReflowRow> source;
  source.reserve(size_t(scrollback_.size() + primary_.rows()));
  for (int64_t i = 0; i < scrollback_.size(); ++i) {
    Scrollback::StoredLine line = scrollback_.at(i);
    source.push_back(reflowRow(line.cells, line.wrapped, line.mark, line.cells.size()));
  }
  // The primary cursor: the live one, or the one saved when the alternate screen was entered.
  SavedCursor& saved = savedPrimary_;
  // With a wrap pending the cursor stands after its character, not on it.
  int cursorRow = primaryActive ? row_ : saved.row;
  int cursorColumn = primaryActive ? column_ + int(pendingWrap_) : saved.column + int(saved.pendingWrap);
  // Blank rows below both the text and the cursor are not carried over.
  int lastRow = cursorRow;
  for (int r = primary_.rows() - 1; r > lastRow; --r) {
    if (primary_.storedLength(r) > 0 || primary_.info(r).wrapped) {
      lastRow = r;
      break;
    }
  }
  int screenBase = int(source.size());
  for (int r = 0; r <= lastRow; ++r) {
    const RowInfo& info = primary_.info(r);
    source.push_back(reflowRow(primary_.rowCells(r), info.wrapped && r < lastRow, info.mark,
                               size_t(primary_.storedLength(r))));
  }

  std::vector<TrackedPoint> points{{screenBase + cursorRow, cursorColumn}};
  std::vector<ReflowRow> reflowed = reflowRows(source, columns, points);

  int total = int(reflowed.size());
  int screenStart = std::max(0, total - rows);
  // Keep the cursor on the screen even when text follows it.
  screenStart = std::min(screenStart, points[0].row);
  Scrollback scrollback(scrollback_.limit(), scrollback_.dropped());
  for (int i = 0; i < screenStart; ++i) {
    scrollback.push(reflowed[size_t(i)].cells, reflowed[size_t(i)].wrapped, reflowed[size_t(i)].mark);
  }
  Grid grid(columns, rows);
  for (int r = 0; r < rows && screenStart + r < total; ++r) {
    const ReflowRow& row = reflowed[size_t(screenStart + r)];
    std::copy(row.cells.begin(), row.cells.end(), grid.row(r));
    grid.noteWritten(r, int(row.cells.size()));
    grid.info(r).wrapped = row.wrapped;
    grid.info(r).mark = row.mark;
  }
  scrollback_ = std::move(scrollback);
  primary_ = std::move(grid);

  int newRow = std::clamp(points[0].row - screenStart, 0, rows - 1);
  int newColumn = std::clamp(points[0].column, 0, columns - 1);
  bool wrapPending = points[0].column >= columns;
  if (primaryActive) {
    row_ = newRow;
    column_ = newColumn;
    pendingWrap_ = wrapPending;
  } else {
    saved.row = newRow;
    saved.column = newColumn;
    saved.pendingWrap = wrapPending;
  }
}

}  // namespace term
