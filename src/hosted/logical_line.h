#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "terminal/positions.h"

namespace term {
class Terminal;
}

namespace hosted {

/// The text of one logical line of a terminal: its physical lines joined where text wrapped at the
/// right margin, with the cell each UTF-16 unit of the text came from. Empty cells inside the line
/// read as spaces; the blanks after the last used cell are left out. Reading again reuses the
/// buffers, so a scan over the whole scrollback allocates almost nothing per line.
struct LogicalLine {
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    QString text;
    std::vector<term::AbsPos> cells; ///< one per UTF-16 unit of `text`

    /// Reads the logical line that holds absolute line `line`; false when that line is gone or
    /// does not exist yet.
    bool read(const term::Terminal& terminal, int64_t line);
};

/// The first physical line of the logical line that holds `line`.
int64_t logicalLineStart(const term::Terminal& terminal, int64_t line);

} // namespace hosted
