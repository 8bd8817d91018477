#include "editing/input_characters.h"

#include <algorithm>

#include "terminal/char_width.h"

namespace {

// The characters a line editor sees in one cell: one for a plain character, and for a grapheme
// cluster one per code point that takes space of its own (a ZWJ family is three emoji, a flag
// two regional indicators); marks, joiners and variation selectors belong to the character
// before them.
int64_t charactersInCell(const term::LineView& line, int column)
{
    const term::Cell cell = line.cell(column);
    if (cell.isPlaceholder()) {
        return 0;
    }
    if (!cell.hasCombiningMarks()) {
        return 1;
    }
    const std::u32string codepoints = line.codepoints(column);
    const int64_t spacing = std::count_if(
        codepoints.begin(), codepoints.end(), [](char32_t c) { return term::charWidth(c) != 0; });
    return std::max<int64_t>(spacing, 1);
}

} // namespace

int lineTextEnd(const TerminalReadout& terminal, int64_t lineNumber, const term::LineView& line)
{
    int end = line.usedLength();
    if (lineNumber == terminal.cursor.line && !line.isWrapped()) {
        while (end > terminal.cursor.column && line.cell(end - 1).codepoint() == U' ') {
            --end;
        }
    }
    if (terminal.rightPromptCut && terminal.rightPromptCut->line == lineNumber) {
        end = std::min(end, terminal.rightPromptCut->column);
    }
    return end;
}

bool endsInLineBreak(const term::LineView& line) { return !line.isWrapped(); }

int lineTextStart(const TerminalReadout& terminal, int64_t lineNumber, const term::LineView& line)
{
    const std::optional<term::LineView> previous = terminal.lineAt(lineNumber - 1);
    if (previous && !endsInLineBreak(*previous)) {
        return 0;
    }
    const int used = line.usedLength();
    int column = 0;
    while (column < used && line.cell(column).isEmpty()) {
        ++column;
    }
    return column;
}

namespace {

/// Calls `lineBreak()` for each line break and `cell(line, column)` for each cell of text in the
/// cells from boundary `from` up to boundary `to`.
template <typename LineBreak, typename Cell>
void forEachCharacterCell(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to,
    LineBreak lineBreak, Cell cell)
{
    for (int64_t line = from.line; line <= to.line; ++line) {
        const std::optional<term::LineView> view = terminal.lineAt(line);
        if (!view) {
            continue;
        }
        if (line > from.line) {
            const std::optional<term::LineView> previous = terminal.lineAt(line - 1);
            if (previous && endsInLineBreak(*previous)) {
                lineBreak();
            }
        }
        const int begin =
            std::max(line == from.line ? from.column : 0, lineTextStart(terminal, line, *view));
        const int end = std::min(
            line == to.line ? to.column : terminal.columns, lineTextEnd(terminal, line, *view));
        for (int column = std::max(begin, 0); column < end; ++column) {
            cell(*view, column);
        }
    }
}

} // namespace

int64_t charactersBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to,
    const LearnedCharacterSteps& learned)
{
    int64_t count = 0;
    forEachCharacterCell(
        terminal, from, to, [&] { ++count; },
        [&](const term::LineView& line, int column) {
            count +=
                charactersInCell(line, column) + learned.extraSteps(cellCharacters(line, column));
        });
    return count;
}

CharacterUnits characterUnitsBetween(
    const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to)
{
    CharacterUnits units{};
    forEachCharacterCell(
        terminal, from, to, [] {},
        [&](const term::LineView& line, int column) {
            const CellCharacters characters = cellCharacters(line, column);
            units[size_t(characters.kind)] += characters.units;
        });
    return units;
}

int64_t characterStepsBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to,
    const LearnedCharacterSteps& learned)
{
    return to < from ? -charactersBetween(terminal, to, from, learned)
                     : charactersBetween(terminal, from, to, learned);
}
