#pragma once

#include "editing/input_snapshot.h"
#include "editing/terminal_readout.h"

#include <cstdint>
#include <optional>

/// The first cell of the current input: the marked input start, or the first cell of the
/// cursor's line when none is marked, never after the cursor. `columns` must be at least 1.
int64_t inputStartIndex(const TerminalReadout& terminal, std::optional<int64_t> markedInputStart);

/// The shell's input as the screen shows it: the cells from the input start to the end of the
/// text on that line, and the cursor's place in them. Absent for a terminal without columns;
/// empty when the input start's line is scrolled out of view. Only the first line of an input
/// that wraps is read.
std::optional<InputSnapshot> captureInputSnapshot(
    const TerminalReadout& terminal, std::optional<int64_t> markedInputStart);
