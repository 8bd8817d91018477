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
    const TerminalReadout& terminal, const InputExtent& input)
{
    const int columns = terminal.columns;
    if (columns < 1) {
        return std::nullopt;
    }
    const int64_t visibleRow = input.start.line - terminal.displayOffset;
    if (visibleRow < 0 || visibleRow >= terminal.rows || !terminal.lineAt(input.start.line)) {
        return InputSnapshot{};
    }
    InputSnapshot snapshot;
    std::string text;
    for (int64_t lineNumber = input.start.line; lineNumber <= input.end.line; ++lineNumber) {
        const std::optional<term::LineView> line = terminal.lineAt(lineNumber);
        if (!line) {
            continue;
        }
        if (lineNumber > input.start.line) {
            const std::optional<term::LineView> above = terminal.lineAt(lineNumber - 1);
            if (above && endsInLineBreak(*above)) {
                text += '\n';
            }
        }
        const int begin = lineNumber == input.start.line
            ? input.start.column
            : lineTextStart(terminal, lineNumber, *line);
        const int end = lineNumber == input.end.line
            ? input.end.column
            : std::min(columns, lineTextEnd(terminal, lineNumber, *line));
        if (end > begin) {
            text += line->text(begin, end);
        }
    }
    // Cell boundaries, so that an end after the last column counts in full.
    const auto cellsFromStart = [&](term::AbsPos cell) {
        return (cell.line - input.start.line) * columns + cell.column - input.start.column;
    };
    snapshot.text = QString::fromStdString(text);
    snapshot.cellLength = std::max<int64_t>(cellsFromStart(input.end), 0);
    snapshot.cursorCellOffset =
        std::clamp<int64_t>(cellsFromStart(terminal.cursor), 0, snapshot.cellLength);
    const term::AbsPos cursorCell = std::clamp(terminal.cursor, input.start, input.end);
    snapshot.characterLength = charactersBetween(terminal, input.start, input.end);
    snapshot.cursorCharacterOffset = charactersBetween(terminal, input.start, cursorCell);
    snapshot.unitsAfterCursor = characterUnitsBetween(terminal, cursorCell, input.end);
    return snapshot;
}
