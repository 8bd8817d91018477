#include "editing/input_characters.h"

#include <algorithm>

int lineTextEnd(const TerminalReadout& terminal, int64_t lineNumber, const term::LineView& line)
{
    int end = line.usedLength();
    if (lineNumber == terminal.cursor.line && !line.isWrapped()) {
        while (end > terminal.cursor.column && line.cell(end - 1).codepoint() == U' ') {
            --end;
        }
    }
    return end;
}

int64_t charactersBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to)
{
    int64_t count = 0;
    for (int64_t line = from.line; line <= to.line; ++line) {
        const std::optional<term::LineView> view = terminal.lineAt(line);
        if (!view) {
            continue;
        }
        const int begin = line == from.line ? from.column : 0;
        const int end = std::min(
            line == to.line ? to.column : terminal.columns, lineTextEnd(terminal, line, *view));
        for (int column = std::max(begin, 0); column < end; ++column) {
            if (!view->cell(column).isPlaceholder()) {
                ++count;
            }
        }
    }
    return count;
}

int64_t characterStepsBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to)
{
    return to < from ? -charactersBetween(terminal, to, from)
                     : charactersBetween(terminal, from, to);
}
