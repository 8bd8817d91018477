#pragma once

#include <optional>

#include "terminal/screen.h"
#include "terminal/selection.h"

namespace term {

/// Turns selection gestures (press with a unit, drags) into exact cell ranges over a screen.
class SelectionModel {
public:
    void start(const Screen& screen, AbsPos cell, CellSide side, SelectionUnit unit);
    void extend(const Screen& screen, AbsPos cell, CellSide side);
    void set(const Screen& screen, SelectionRange range);
    void clear() { range_.reset(); }
    /// The selected range; nullopt when nothing is selected, when the screen was switched or
    /// reset since, or when the selected lines were dropped from the scrollback.
    std::optional<SelectionRange> range(const Screen& screen) const;

private:
    SelectionRange unitRange(const Screen& screen, AbsPos cell, CellSide side) const;
    SelectionRange wordAt(const Screen& screen, AbsPos cell) const;
    SelectionRange logicalLineAt(const Screen& screen, AbsPos cell) const;
    SelectionRange snapped(const Screen& screen, SelectionRange range) const;
    static AbsPos clampedCell(const Screen& screen, AbsPos cell);
    static AbsPos clampedBoundary(const Screen& screen, AbsPos boundary);

    SelectionUnit unit_ = SelectionUnit::Character;
    SelectionRange anchor_;
    std::optional<SelectionRange> range_;
    uint64_t epoch_ = 0;
};

} // namespace term
