#pragma once

#include <cstdint>

#include "terminal/positions.h"

namespace term {

/// What a selection gesture extends by: single click, double click, triple click.
enum class SelectionUnit : uint8_t { Character, Word, Line };

/// Which half of a cell the pointer is over; character selection snaps to the nearer boundary.
enum class CellSide : uint8_t { Left, Right };

/// A selected run of cells in reading order: from `start` up to, not including, `end`. Both are
/// cell boundaries: end.column may equal the number of columns. Wide characters are never cut.
struct SelectionRange {
    AbsPos start;
    AbsPos end;
    friend constexpr bool operator==(const SelectionRange&, const SelectionRange&) = default;
    /// Whether the cell at `p` is inside the range.
    constexpr bool contains(AbsPos p) const { return start <= p && p < end; }
};

} // namespace term
