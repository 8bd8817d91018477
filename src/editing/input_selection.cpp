#include "editing/input_selection.h"

bool isSelectionOfCurrentInput(const InputExtent& input, const term::SelectionRange& selection)
{
    // A drag may run on past the input's end into the empty cells of its last row.
    return input.start <= selection.start && selection.start < input.end &&
        selection.end.line <= input.lastLine;
}

std::optional<term::SelectionRange> inputPartOfSelection(
    const InputExtent& input, const term::SelectionRange& selection)
{
    if (!isSelectionOfCurrentInput(input, selection)) {
        return std::nullopt;
    }
    return term::SelectionRange{selection.start, std::min(selection.end, input.end)};
}
