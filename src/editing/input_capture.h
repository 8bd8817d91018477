#pragma once

#include "editing/input_extent.h"
#include "editing/input_snapshot.h"
#include "editing/terminal_readout.h"

#include <cstdint>
#include <optional>

/// The first cell of the current input: the marked input start, or the first cell of the
/// cursor's line when none is marked, never after the cursor. `columns` must be at least 1.
int64_t inputStartIndex(const TerminalReadout& terminal, std::optional<int64_t> markedInputStart);

/// The shell's input as the screen shows it: the text of the cells of `input`, over all its rows
/// (with a line feed for a line break between two of them), and the cursor's place in it. Absent for a terminal without columns; empty when the input
/// start's line is scrolled out of view.
std::optional<InputSnapshot> captureInputSnapshot(
    const TerminalReadout& terminal, const InputExtent& input);
