#pragma once

#include "editing/input_extent.h"

#include "terminal/selection.h"

#include <optional>

/// Whether a selection is a selection of the shell's current input, which editing may delete,
/// cut or replace: it begins inside the input and ends on one of its rows (a drag past the end
/// of the input counts, up to that end). Any other selection is a selection of output: it is
/// only ever copied, and keys and pastes go in at the cursor.
bool isSelectionOfCurrentInput(const InputExtent& input, const term::SelectionRange& selection);

/// The cells of a selection of the input that are input (the selection up to the input's end,
/// never a right prompt or a suggestion after it); absent for a selection of output.
std::optional<term::SelectionRange> inputPartOfSelection(
    const InputExtent& input, const term::SelectionRange& selection);
