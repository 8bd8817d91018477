/*
 * Writes a terminal out as plain text, walking absolute line numbers down to the bottom of the
 * screen.
 */
#include "screen_text.h"

#include "terminal/terminal.h"

namespace tools {

std::string screenText(const term::Terminal& terminal, History history)
{
    const int64_t screenTop = terminal.screenTopLine();
    const int64_t first = history == History::Include ? terminal.firstRetainedLine() : screenTop;
    std::string text;
    for (int64_t line = first; line < screenTop + terminal.rows(); ++line) {
        if (const std::optional<term::LineView> view = terminal.line(line)) {
            text += view->text(0, view->usedLength());
        }
        // Added even when the line has no view, so the output keeps one row per line number.
        text += '\n';
    }
    const term::Cursor cursor = terminal.cursor();
    text += "cursor: row " + std::to_string(cursor.row + 1) + ", column " +
        std::to_string(cursor.column + 1) + "\n";
    return text;
}

} // namespace tools
