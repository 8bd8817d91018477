#pragma once

#include "editing/terminal_readout.h"

#include "terminal/selection.h"

#include <cstdint>
#include <optional>

/// Whether a selection is a selection of the shell's current input, which editing may delete,
/// cut or replace: it lies between the input start (the marked start, or the first cell of the
/// cursor's line when none is marked) and the end of the input's last line, which is the
/// cursor's line or, when the input wraps, the last line it wraps onto. Any other selection is
/// a selection of output: it is only ever copied, and keys and pastes go in at the cursor.
bool isSelectionOfCurrentInput(const TerminalReadout& terminal,
    std::optional<int64_t> markedInputStart, const term::SelectionRange& selection);
