#include <algorithm>

#include "terminal/reflow.h"
#include "terminal/screen.h"

namespace term {

namespace {

// The cells a row contributes to its logical line: up to the last non-empty cell when the text
// goes on (a wide character that wrapped early left an empty last cell), and up to the last
// non-blank cell (which keeps erased cells with a colour) when the line ends there.
ReflowRow reflowRow(
    std::span<const Cell> cells, bool wrapped, const PromptMarks& marks, size_t stored)
{
    size_t length = stored;
    if (wrapped) {
        while (length > 0 && cells[length - 1].isEmpty())
            --length;
    }
    return ReflowRow{
        std::vector<Cell>(cells.begin(), cells.begin() + std::ptrdiff_t(length)), wrapped, marks};
}

// Whether a logical line's cells wrap by plain cutting: no wide characters, no placeholders.
bool cutsPlainly(std::span<const Cell> cells)
{
    return std::none_of(cells.begin(), cells.end(),
        [](const Cell& cell) { return cell.isWide() || cell.isPlaceholder(); });
}

// Reflows the oldest `lines` lines of `from` (which start a logical line, and end one) at
// `columns` into `into`, dropping each logical line from `from` once it is done, so that the
// history is held about once, not twice, while it is rebuilt. A line without wide characters
// or prompt marks is cut straight from a reused buffer; the others go through reflowRows.
void reflowHistory(Scrollback& from, int64_t lines, int columns, Scrollback& into)
{
    const size_t width = size_t(columns);
    std::vector<Cell> joined;
    std::vector<ReflowRow> rows;
    std::vector<TrackedPoint> noPoints;
    while (lines > 0) {
        joined.clear();
        rows.clear();
        bool marked = false;
        int64_t taken = 0;
        bool wrapped = true;
        while (wrapped && taken < lines) {
            const Scrollback::StoredLine line = from.at(taken++);
            wrapped = line.wrapped && taken < lines;
            marked = marked || line.marks.any();
            rows.push_back(reflowRow(line.cells, wrapped, line.marks, line.cells.size()));
            joined.insert(joined.end(), rows.back().cells.begin(), rows.back().cells.end());
        }
        if (!marked && cutsPlainly(joined)) {
            size_t start = 0;
            do {
                const size_t length = std::min(width, joined.size() - start);
                const bool more = start + length < joined.size();
                into.push(std::span(joined).subspan(start, length), more, PromptMarks());
                start += length;
            } while (start < joined.size());
        } else {
            for (const ReflowRow& row : reflowRows(rows, columns, noPoints))
                into.push(row.cells, row.wrapped, row.marks);
        }
        from.dropOldest(taken);
        lines -= taken;
    }
}

} // namespace

void Screen::resize(int columns, int rows, std::span<AbsPos> tracked)
{
    if (columns == this->columns() && rows == this->rows())
        return;
    const bool primaryActive = grid_ == &primary_;
    reflowPrimary(columns, rows, tracked);
    alternate_.resize(columns, rows);
    resetMargins();
    extendTabStops(); // as in xterm, the program's tab stops survive a resize
    if (!primaryActive) {
        clampCursor();
        pendingWrap_ = false;
    }
    dirty_.assign(size_t(rows), 1);
    markAllDirty();
    startNewEpoch();
}

void Screen::reflowPrimary(int columns, int rows, std::span<AbsPos> tracked)
{
    const bool primaryActive = grid_ == &primary_;
    // At the same width every stored line keeps its rows: only the newest lines, those that can
    // come back onto a taller screen, take part, and the older ones stay where they are.
    const bool sameWidth = columns == primary_.columns();
    // At another width, the history up to the newest lines (and to the first tracked position
    // in it) is reflowed line by line into a new scrollback first; only the rest takes part in
    // the layout of the screen below.
    Scrollback history(scrollback_.limit(), scrollback_.dropped());
    if (!sameWidth) {
        int64_t streamed = std::max<int64_t>(scrollback_.size() - 4 * int64_t(rows), 0);
        for (const AbsPos& position : tracked) {
            const int64_t index = position.line - scrollback_.dropped();
            if (index >= 0)
                streamed = std::min(streamed, index);
        }
        // The streamed part ends with a whole logical line.
        while (streamed > 0 && scrollback_.at(streamed - 1).wrapped)
            --streamed;
        reflowHistory(scrollback_, streamed, columns, history);
    }
    const int64_t untouched = sameWidth ? std::max<int64_t>(scrollback_.size() - rows, 0) : 0;
    std::vector<ReflowRow> source;
    source.reserve(size_t(scrollback_.size() - untouched + primary_.rows()));
    for (int64_t i = untouched; i < scrollback_.size(); ++i) {
        Scrollback::StoredLine line = scrollback_.at(i);
        source.push_back(reflowRow(line.cells, line.wrapped, line.marks, line.cells.size()));
    }
    // The primary cursor: the live one, or the one saved when the alternate screen was entered.
    SavedCursor& saved = savedPrimary_;
    // With a wrap pending the cursor stands after its character, not on it. A saved cursor is
    // not moved by resizes while the primary screen is shown, so it may lie below the screen.
    int cursorRow = primaryActive ? row_ : std::min(saved.row, primary_.rows() - 1);
    int cursorColumn =
        primaryActive ? column_ + int(pendingWrap_) : saved.column + int(saved.pendingWrap);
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
        source.push_back(reflowRow(primary_.rowCells(r), info.wrapped && r < lastRow, info.marks,
            size_t(primary_.storedLength(r))));
    }

    // Point 0 is the cursor; the others are the caller's positions that lie on retained lines
    // (a position on a blank row below the text keeps its distance from the last row).
    const int64_t firstLine = scrollback_.dropped() + untouched;
    // Where the reflowed rows are numbered from: after the streamed history at another width.
    int64_t newFirstLine = sameWidth ? firstLine : history.dropped() + history.size();
    const int lastSourceRow = int(source.size()) - 1;
    std::vector<TrackedPoint> points{{screenBase + cursorRow, cursorColumn}};
    std::vector<size_t> trackedIndex;
    for (size_t i = 0; i < tracked.size(); ++i) {
        int64_t row = tracked[i].line - firstLine;
        if (row < 0 || row >= screenBase + primary_.rows())
            continue;
        trackedIndex.push_back(i);
        points.push_back(TrackedPoint{
            int(std::min<int64_t>(row, lastSourceRow)), std::max(tracked[i].column, 0)});
    }
    // The last point is the screen's first row, so a screen that does not reach its bottom row
    // (after a clear or a reset) keeps its top line at the top.
    points.push_back(TrackedPoint{screenBase, 0});
    std::vector<ReflowRow> reflowed = reflowRows(source, columns, points);
    const int filledRows = int(reflowed.size());
    const bool filledToBottom = lastRow == primary_.rows() - 1;
    if (!sameWidth && filledToBottom && filledRows < rows && history.size() > 0) {
        // A screen filled to its bottom row shows the last rows: some come back from the
        // streamed history.
        const int64_t back = std::min<int64_t>(rows - filledRows, history.size());
        std::vector<ReflowRow> returning;
        for (int64_t i = history.size() - back; i < history.size(); ++i) {
            const Scrollback::StoredLine line = history.at(i);
            returning.push_back(ReflowRow{
                std::vector<Cell>(line.cells.begin(), line.cells.end()), line.wrapped, line.marks});
        }
        history.removeNewest(back);
        reflowed.insert(reflowed.begin(), std::make_move_iterator(returning.begin()),
            std::make_move_iterator(returning.end()));
        for (TrackedPoint& point : points)
            point.row += int(back);
        newFirstLine -= back;
    }
    for (size_t k = 0; k < trackedIndex.size(); ++k) {
        tracked[trackedIndex[k]] = AbsPos{newFirstLine + points[k + 1].row, points[k + 1].column};
    }

    // A screen filled to its bottom row shows the last rows, so growing brings lines back from
    // the scrollback; one that ends higher keeps its top line, so a cleared screen never fills
    // with old output. Either way every row from the top to the text's end stays on screen if it
    // fits, and rows above the screen go to the scrollback. Should the cursor's row end up above
    // the screen, the text is kept and the cursor moves to the top row.
    int total = int(reflowed.size());
    const int oldTop = points.back().row;
    int screenStart = std::max(filledToBottom ? 0 : oldTop, total - rows);
    if (sameWidth) {
        scrollback_.removeNewest(scrollback_.size() - untouched);
    } else {
        scrollback_ = std::move(history);
    }
    for (int i = 0; i < screenStart; ++i) {
        scrollback_.push(
            reflowed[size_t(i)].cells, reflowed[size_t(i)].wrapped, reflowed[size_t(i)].marks);
    }
    Grid grid(columns, rows);
    for (int r = 0; r < rows && screenStart + r < total; ++r) {
        const ReflowRow& row = reflowed[size_t(screenStart + r)];
        std::copy(row.cells.begin(), row.cells.end(), grid.row(r));
        grid.noteWritten(r, int(row.cells.size()));
        grid.info(r).wrapped = row.wrapped;
        grid.info(r).marks = row.marks;
    }
    primary_ = std::move(grid);

    int newRow = std::clamp(points[0].row - screenStart, 0, rows - 1);
    int newColumn = std::clamp(points[0].column, 0, columns - 1);
    bool wrapPending = points[0].column >= columns;
    wrapArrivalRow_ = -1;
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

} // namespace term
