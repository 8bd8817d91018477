#pragma once

#include <optional>
#include <vector>

#include "terminal/cell.h"
#include "terminal/listener.h"

namespace term {

/// A row of text as reflow sees it: its meaningful cells and whether it continues on the next.
struct ReflowRow {
    std::vector<Cell> cells;
    bool wrapped = false;
    PromptMarks marks;
};

/// A position that reflow carries along to where its character went.
struct TrackedPoint {
    int row = 0;
    int column = 0;
};

/// Joins wrapped rows into logical lines and wraps them again at `columns`. A wide character
/// never straddles the right margin. Tracked points (row indices into `rows`) are moved to
/// their new rows and columns; a point just past the end of a full row gets column == columns.
std::vector<ReflowRow> reflowRows(
    const std::vector<ReflowRow>& rows, int columns, std::vector<TrackedPoint>& points);

} // namespace term
