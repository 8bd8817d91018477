#pragma once

#include "editing/terminal_readout.h"

#include <cstdint>

/// Counting cells as the shell's line editor counts its characters: a wide character is one
/// character over two cells (its placeholder cell counts for nothing), a combining mark belongs
/// to the cell of the character it joins, and the empty cells after a line's text are not
/// characters at all.

/// The characters in the cells from boundary `from` up to boundary `to` (end.column may equal
/// the column count), over as many lines as they span; zero when `to` is not after `from`.
int64_t charactersBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to);

/// The signed number of character steps that takes the cursor from `from` to `to`: negative
/// when `to` lies before `from`.
int64_t characterStepsBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to);
