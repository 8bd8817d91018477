#pragma once

#include "terminal/positions.h"

#include <cstdint>

/// Absolute cell indices name a cell of the terminal buffer by one signed number,
/// line × columns + column, with the terminal's stable line numbers (which never shift when the
/// scrollback drops old lines). They are only comparable while the column count is unchanged.

/// The index of a cell; a column past the last counts as the last, a negative line as line 0,
/// and a terminal without columns counts as one column wide.
int64_t absoluteCellIndex(term::AbsPos cell, int columns);

/// The cell an index names in a terminal of `columns` ≥ 1 columns (negative indices name cell 0).
term::AbsPos cellOfAbsoluteIndex(int64_t index, int columns);
