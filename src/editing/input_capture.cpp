#include "editing/input_capture.h"

#include "editing/absolute_cell_index.h"
#include "editing/input_characters.h"

#include <algorithm>

int64_t inputStartIndex(const TerminalReadout& terminal, std::optional<int64_t> markedInputStart)
{
    const int64_t cursor = absoluteCellIndex(terminal.cursor, terminal.columns);
    const int64_t lineStart = std::max<int64_t>(terminal.cursor.line, 0) * terminal.columns;
    return std::max<int64_t>(std::min(markedInputStart.value_or(lineStart), cursor), 0);
}

std::optional<InputSnapshot> captureInputSnapshot(
    const TerminalReadout& terminal, std::optional<int64_t> markedInputStart)
{
    const int columns = terminal.columns;
    if (columns < 1) {
        return std::nullopt;
    }
    const int64_t cursor = absoluteCellIndex(terminal.cursor, columns);
    const int64_t start = inputStartIndex(terminal, markedInputStart);
    const term::AbsPos startCell = cellOfAbsoluteIndex(start, columns);
    const int64_t visibleRow = startCell.line - terminal.displayOffset;
    if (visibleRow < 0 || visibleRow >= terminal.rows) {
        return InputSnapshot{};
    }
    const std::optional<term::LineView> line = terminal.lineAt(startCell.line);
    if (!line) {
        return InputSnapshot{};
    }
    const int endColumn =
        std::max(std::min(columns, lineTextEnd(terminal, startCell.line, *line)), startCell.column);

    InputSnapshot snapshot;
    snapshot.text = QString::fromStdString(line->text(startCell.column, endColumn));
    snapshot.cellLength = endColumn - startCell.column;
    snapshot.cursorCellOffset = std::clamp<int64_t>(cursor - start, 0, snapshot.cellLength);
    const term::AbsPos endCell{startCell.line, endColumn};
    const term::AbsPos cursorCell{
        startCell.line, startCell.column + int(snapshot.cursorCellOffset)};
    snapshot.characterLength = charactersBetween(terminal, startCell, endCell);
    snapshot.cursorCharacterOffset = charactersBetween(terminal, startCell, cursorCell);
    return snapshot;
}
