#include "terminal/reflow.h"

#include <algorithm>

namespace term {

namespace {

struct LogicalLine {
    std::vector<Cell> cells;
    PromptMarkKind mark = PromptMarkKind::None;
};

// A point on a logical line: which line, and how many cells of it lie before the point.
struct LogicalPoint {
    size_t line = 0;
    size_t offset = 0;
};

} // namespace

std::vector<ReflowRow> reflowRows(
    const std::vector<ReflowRow>& rows, int columns, std::vector<TrackedPoint>& points)
{
    std::vector<LogicalLine> lines;
    std::vector<LogicalPoint> logicalPoints(points.size());
    bool continuing = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!continuing)
            lines.push_back(LogicalLine{{}, rows[r].mark});
        LogicalLine& line = lines.back();
        for (size_t p = 0; p < points.size(); ++p) {
            if (points[p].row == int(r)) {
                logicalPoints[p] =
                    LogicalPoint{lines.size() - 1, line.cells.size() + size_t(points[p].column)};
            }
        }
        line.cells.insert(line.cells.end(), rows[r].cells.begin(), rows[r].cells.end());
        continuing = rows[r].wrapped;
    }

    std::vector<ReflowRow> out;
    const size_t width = size_t(columns);
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::vector<Cell>& cells = lines[l].cells;
        out.push_back(ReflowRow{{}, false, lines[l].mark});
        // Where each cell offset of the line landed, for the tracked points.
        std::vector<TrackedPoint> placed(cells.size() + 1);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            TrackedPoint here{int(out.size() - 1), int(out.back().cells.size())};
            // A placeholder travels with its wide character; one without it is dropped.
            if (cell.isPlaceholder()) {
                placed[i] = here;
                continue;
            }
            const bool wide = cell.isWide();
            const size_t needed = wide ? 2 : 1;
            const bool hasPlaceholder =
                wide && i + 1 < cells.size() && cells[i + 1].isPlaceholder();
            if (needed > width) {
                // A wide character cannot appear on a one-column screen.
                placed[i] = here;
                if (hasPlaceholder)
                    placed[++i] = here;
                continue;
            }
            if (out.back().cells.size() + needed > width) {
                out.back().wrapped = true;
                out.push_back(ReflowRow{});
                here = TrackedPoint{int(out.size() - 1), 0};
            }
            placed[i] = here;
            out.back().cells.push_back(cell);
            if (wide) {
                out.back().cells.push_back(
                    hasPlaceholder ? cells[i + 1] : Cell::placeholder(cell.style()));
                if (hasPlaceholder)
                    placed[++i] = TrackedPoint{here.row, here.column + 1};
            }
        }
        // Points at or beyond the end of the text keep their distance from it.
        TrackedPoint end{int(out.size() - 1), int(out.back().cells.size())};
        for (size_t p = 0; p < points.size(); ++p) {
            if (logicalPoints[p].line != l)
                continue;
            size_t offset = logicalPoints[p].offset;
            if (offset < cells.size()) {
                points[p] = placed[offset];
                continue;
            }
            // A point just past a full row stays on it (column == width), as a pending wrap does.
            size_t column = size_t(end.column) + (offset - cells.size());
            int row = end.row;
            if (column > width) {
                size_t rowsDown = (column - 1) / width;
                row += int(rowsDown);
                column -= rowsDown * width;
            }
            while (int(out.size()) <= row)
                out.push_back(ReflowRow{});
            points[p] = TrackedPoint{row, int(column)};
        }
    }
    return out;
}

} // namespace term
