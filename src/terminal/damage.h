#pragma once

#include <vector>

namespace term {

/// What changed on the live screen since the host last asked.
struct Damage {
    /// Everything must be repainted (scroll, resize, screen switch, reverse video…).
    bool fullRedraw = false;
    /// One flag per screen row: the row's cells or wrap flag changed.
    std::vector<bool> rows;
};

} // namespace term
