#include "editing/input_extent.h"

#include "editing/absolute_cell_index.h"
#include "editing/input_capture.h"
#include "editing/input_characters.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace {

/// The last row of the input that begins on `line`: that row and each row it wraps onto.
int64_t lastWrappedLine(const TerminalReadout& terminal, int64_t line)
{
    for (;; ++line) {
        const std::optional<term::LineView> view = terminal.lineAt(line);
        if (!view || !view->isWrapped() || !terminal.lineAt(line + 1)) {
            return line;
        }
    }
}

bool isBlank(const term::Cell& cell) { return cell.isEmpty() || cell.codepoint() == U' '; }

/// A grey of the 256-colour palette or of direct colour: what shells draw suggestions in.
bool isMutedColor(term::Color color)
{
    switch (color.kind()) {
    case term::ColorKind::Default: return false;
    case term::ColorKind::Indexed: {
        const int index = color.index();
        if (index == 8 || index >= 232) {
            return true;
        }
        if (index < 16) {
            return false;
        }
        const int cube = index - 16;
        return cube / 36 == (cube / 6) % 6 && cube / 36 == cube % 6;
    }
    case term::ColorKind::Rgb: {
        const term::Rgb rgb = color.rgbValue();
        return rgb.red == rgb.green && rgb.green == rgb.blue;
    }
    }
    return false;
}

bool hasMutedStyle(const term::Cell& cell)
{
    return cell.has(term::Dim) || isMutedColor(cell.foreground());
}

/// Where `prompt` begins when a shell that does not know of it (a bash prompt that draws one)
/// has moved it left by deleting characters in front of it (DCH): the cells it was drawn in,
/// styles included, ending where the row's text ends at `end`, after a blank right of `floor`
/// (the cursor or the input start). Typed text that merely reads the same differs in style or
/// leaves no blank, and while the prompt is still at its own column this never applies.
std::optional<int> movedRightPromptColumn(
    const term::LineView& line, int end, int floor, const RightPrompt& prompt)
{
    const int column = end - int(prompt.cells.size());
    if (prompt.cells.empty() || column >= prompt.column || column <= floor ||
        !isBlank(line.cell(column - 1))) {
        return std::nullopt;
    }
    for (size_t offset = 0; offset < prompt.cells.size(); ++offset) {
        if (line.cell(column + int(offset)) != prompt.cells[offset]) {
            return std::nullopt;
        }
    }
    return column;
}

/// Where the input's text ends on the row that shows the right prompt: before the right prompt
/// (where it was drawn, or moved left), and before what is left of it where the input has
/// overwritten its start (a shell that does not know of it, as in a bash prompt that draws one,
/// never erases the rest), never before `floor`.
int endBeforeRightPrompt(const term::LineView& line, int end, int floor, const RightPrompt& prompt)
{
    if (const std::optional<int> moved = movedRightPromptColumn(line, end, floor, prompt)) {
        end = *moved;
    }
    const QList<uint> promptCharacters = QString::fromStdString(prompt.text).toUcs4();
    while (end > floor) {
        const term::Cell cell = line.cell(end - 1);
        const qsizetype inPrompt = end - 1 - prompt.column;
        const bool isLeftOfPrompt = inPrompt >= 0 && inPrompt < promptCharacters.size() &&
            cell.codepoint() == char32_t(promptCharacters[inPrompt]);
        if (!isBlank(cell) && !isLeftOfPrompt) {
            break;
        }
        --end;
    }
    return end;
}

/// Whether `line` continues the input after a line break at the end of the line above: it begins
/// with an empty cell, or is empty.
bool continuesAfterLineBreak(const TerminalReadout& terminal, int64_t line)
{
    const std::optional<term::LineView> above = terminal.lineAt(line - 1);
    const std::optional<term::LineView> view = terminal.lineAt(line);
    return above && view && endsInLineBreak(*above) && view->cell(0).isEmpty();
}

/// The last row of the input from `lastLine` on: the rows below it down to `lowestLine` that
/// continue it after a line break, less the empty ones at the bottom below `floorLine`.
int64_t lastContinuedLine(
    const TerminalReadout& terminal, int64_t lastLine, int64_t lowestLine, int64_t floorLine)
{
    for (int64_t line = lastLine + 1;
         line <= lowestLine && continuesAfterLineBreak(terminal, line);) {
        lastLine = lastWrappedLine(terminal, line);
        line = lastLine + 1;
    }
    while (lastLine > floorLine) {
        const std::optional<term::LineView> view = terminal.lineAt(lastLine);
        if (!view || view->usedLength() > 0 || !continuesAfterLineBreak(terminal, lastLine)) {
            break;
        }
        --lastLine;
    }
    return lastLine;
}

/// Where a suggestion left behind by the cursor begins: the shell keeps it drawn at the end of
/// the line while the cursor moves back into the input (fish, zsh-autosuggestions). It is the
/// run of one muted style at the end of the cells [floor, end), not counting blanks of other
/// styles in front of it (typed ones).
std::optional<int> trailingSuggestionStart(const term::LineView& line, int floor, int end)
{
    int reference = end - 1;
    while (reference >= floor &&
        (isBlank(line.cell(reference)) || line.cell(reference).isPlaceholder())) {
        --reference;
    }
    if (reference < floor || !hasMutedStyle(line.cell(reference))) {
        return std::nullopt;
    }
    const term::Style style = line.cell(reference).style();
    int start = reference;
    while (start > floor) {
        const term::Cell before = line.cell(start - 1);
        if (before.style() != style && (before.isPlaceholder() || !isBlank(before))) {
            break;
        }
        --start;
    }
    while (start < reference && line.cell(start).style() != style) {
        ++start;
    }
    if (!isSuggestion(line, start, end)) {
        return std::nullopt;
    }
    return start;
}

} // namespace

InputExtent currentInputExtent(const TerminalReadout& terminal,
    std::optional<int64_t> markedInputStart, const std::optional<RightPrompt>& rightPrompt,
    std::optional<int64_t> lowestLine, std::optional<term::AbsPos> suggestionStart)
{
    const term::AbsPos cursor = terminal.cursor;
    const term::AbsPos start = cellOfAbsoluteIndex(
        inputStartIndex(terminal, markedInputStart), std::max(terminal.columns, 1));
    int64_t lastLine = lastWrappedLine(terminal, start.line);
    if (cursor.line > lastLine) {
        lastLine = lastWrappedLine(terminal, cursor.line);
    }
    if (lowestLine) {
        lastLine =
            lastContinuedLine(terminal, lastLine, *lowestLine, std::max(cursor.line, start.line));
    }
    const std::optional<term::LineView> line = terminal.lineAt(lastLine);
    const int lineStart = lastLine == start.line ? start.column
        : line                                   ? lineTextStart(terminal, lastLine, *line)
                                                 : 0;
    if (!line) {
        return InputExtent{start, term::AbsPos{lastLine, lineStart}, lastLine};
    }
    int end = std::min(lineTextEnd(terminal, lastLine, *line), terminal.columns);
    const int cursorFloor =
        cursor.line == lastLine ? std::max(cursor.column, lineStart) : lineStart;
    if (rightPrompt && lastLine == start.line && rightPrompt->column >= lineStart) {
        end = endBeforeRightPrompt(*line, end, cursorFloor, *rightPrompt);
    }
    if (cursor.line == lastLine && cursor.column < end && cursor.column >= lineStart &&
        isSuggestion(*line, cursor.column, end)) {
        end = cursor.column;
    } else if (const std::optional<int> suggestion =
                   trailingSuggestionStart(*line, cursorFloor, end)) {
        end = *suggestion;
    }
    if (suggestionStart && suggestionStart->line == lastLine && cursor <= *suggestionStart &&
        suggestionStart->column < end) {
        end = std::max(suggestionStart->column, lineStart);
    }
    return InputExtent{start, term::AbsPos{lastLine, std::max(end, lineStart)}, lastLine};
}

std::optional<term::AbsPos> rightPromptCut(
    const TerminalReadout& terminal, term::AbsPos inputStart, const RightPrompt& prompt)
{
    const std::optional<term::LineView> line = terminal.lineAt(inputStart.line);
    if (!line || prompt.column < inputStart.column) {
        return std::nullopt;
    }
    const int floor = terminal.cursor.line == inputStart.line
        ? std::max(inputStart.column, terminal.cursor.column)
        : inputStart.column;
    const int end = std::min(line->usedLength(), terminal.columns);
    std::optional<int> column = movedRightPromptColumn(*line, end, floor, prompt);
    if (!column && line->text(prompt.column, end) == prompt.text) {
        column = prompt.column;
    }
    if (!column) {
        return std::nullopt;
    }
    int cut = *column;
    while (cut > floor && line->cell(cut - 1).isEmpty()) {
        --cut;
    }
    return term::AbsPos{inputStart.line, std::max(cut, floor)};
}

std::optional<RightPrompt> rightPromptAfter(
    const TerminalReadout& terminal, term::AbsPos inputStart)
{
    const std::optional<term::LineView> line = terminal.lineAt(inputStart.line);
    if (!line) {
        return std::nullopt;
    }
    const int end = std::min(line->usedLength(), terminal.columns);
    int column = inputStart.column;
    while (column < end && isBlank(line->cell(column))) {
        ++column;
    }
    if (column >= end || column == inputStart.column) {
        return std::nullopt;
    }
    std::vector<term::Cell> cells;
    for (int cell = column; cell < end; ++cell) {
        cells.push_back(line->cell(cell));
    }
    return RightPrompt{column, line->text(column, end), cells};
}

bool isSuggestion(const term::LineView& line, int from, int to)
{
    if (from <= 0 || from >= to) {
        return false;
    }
    int reference = from;
    while (
        reference < to && (isBlank(line.cell(reference)) || line.cell(reference).isPlaceholder())) {
        ++reference;
    }
    if (reference == to) {
        return false;
    }
    const term::Style style = line.cell(reference).style();
    if (!hasMutedStyle(line.cell(reference)) || line.cell(from - 1).style() == style) {
        return false;
    }
    for (int column = reference; column < to; ++column) {
        const term::Cell cell = line.cell(column);
        if (!cell.isPlaceholder() && !isBlank(cell) && cell.style() != style) {
            return false;
        }
    }
    return true;
}

std::optional<term::AbsPos> relocatedInputStart(
    const TerminalReadout& terminal, term::AbsPos start, const std::string& promptTail)
{
    const int64_t cursorLine = terminal.cursor.line;
    if (cursorLine >= start.line && cursorLine <= lastWrappedLine(terminal, start.line)) {
        return std::nullopt;
    }
    std::optional<term::AbsPos> redrawnWithoutOutput;
    for (int64_t line = cursorLine; line >= 0 && line > cursorLine - terminal.rows; --line) {
        const std::optional<term::LineView> view = terminal.lineAt(line);
        if (!view || (line != cursorLine && !view->isWrapped())) {
            break;
        }
        if (view->text(0, start.column) == promptTail) {
            return term::AbsPos{line, start.column};
        }
        for (int column = start.column - 1; column >= 2 && !redrawnWithoutOutput; --column) {
            const std::string head = view->text(0, column);
            if (promptTail.ends_with(head) && head.find_first_not_of(' ') == 0) {
                redrawnWithoutOutput = term::AbsPos{line, column};
            }
        }
    }
    return redrawnWithoutOutput;
}
