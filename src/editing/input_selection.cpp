#include "editing/input_selection.h"

#include "editing/absolute_cell_index.h"
#include "editing/input_capture.h"

namespace {

/// The line on which the input that holds the cursor ends: the cursor's line and every line it
/// wraps onto.
int64_t lastInputLine(const TerminalReadout& terminal)
{
    for (int64_t line = terminal.cursor.line;; ++line) {
        const std::optional<term::LineView> view = terminal.lineAt(line);
        if (!view || !view->isWrapped() || !terminal.lineAt(line + 1)) {
            return line;
        }
    }
}

} // namespace

bool isSelectionOfCurrentInput(const TerminalReadout& terminal,
    std::optional<int64_t> markedInputStart, const term::SelectionRange& selection)
{
    if (terminal.columns < 1) {
        return false;
    }
    const term::AbsPos inputStart =
        cellOfAbsoluteIndex(inputStartIndex(terminal, markedInputStart), terminal.columns);
    const term::AbsPos inputEnd{lastInputLine(terminal), terminal.columns};
    return inputStart <= selection.start && selection.end <= inputEnd;
}
