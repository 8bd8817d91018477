#include "terminal/reflow.h"

#include <algorithm>
#include <optional>

namespace term {

namespace {

struct LogicalLine {
    std::vector<Cell> cells;
};

// A point on a logical line: which line, and how many cells of it lie before the point.
struct LogicalPoint {
    size_t line = 0;
    size_t offset = 0;
};

// A row's prompt mark that travels to where its column's character goes.
struct MarkPoint {
    PromptMarkKind kind;
    std::optional<int> status;
};

std::vector<ReflowRow> reflowCells(
    const std::vector<ReflowRow>& rows, int columns, std::vector<TrackedPoint>& points);

} // namespace

std::vector<ReflowRow> reflowRows(
    const std::vector<ReflowRow>& rows, int columns, std::vector<TrackedPoint>& points)
{
    // Each mark becomes one more tracked point after the caller's.
    std::vector<TrackedPoint> all = points;
    std::vector<MarkPoint> marks;
    for (size_t r = 0; r < rows.size(); ++r) {
        const PromptMarks& m = rows[r].marks;
        if (!m.any())
            continue;
        auto add = [&](PromptMarkKind kind, int16_t column) {
            if (column == PromptMarks::kNone)
                return;
            marks.push_back(MarkPoint{kind, m.exitStatus()});
            all.push_back(TrackedPoint{int(r), column});
        };
        add(PromptMarkKind::PromptStart, m.promptColumn);
        add(PromptMarkKind::CommandStart, m.inputColumn);
        add(PromptMarkKind::OutputStart, m.commandColumn);
        add(PromptMarkKind::CommandEnd, m.endColumn);
    }
    std::vector<ReflowRow> out = reflowCells(rows, columns, all);
    for (size_t k = 0; k < marks.size(); ++k) {
        const TrackedPoint& at = all[points.size() + k];
        out[size_t(at.row)].marks.record(
            marks[k].kind, std::min(at.column, columns - 1), marks[k].status);
    }
    all.resize(points.size());
    points = std::move(all);
    return out;
}

namespace {

std::vector<ReflowRow> reflowCells(
    const std::vector<ReflowRow>& rows, int columns, std::vector<TrackedPoint>& points)
{
    std::vector<LogicalLine> lines;
    std::vector<LogicalPoint> logicalPoints(points.size());
    bool continuing = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!continuing)
            lines.push_back(LogicalLine{});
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
        out.push_back(ReflowRow{});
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

} // namespace

} // namespace term
