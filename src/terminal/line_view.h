#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "terminal/cell.h"
#include "terminal/listener.h"

namespace term {

class ClusterTable;

/// DECDWL, DECDHL and DECSWL: a line shown at twice the width, as the top or bottom half of
/// twice the height, or at normal size.
enum class LineSize : uint8_t { Single, DoubleWidth, DoubleHeightTop, DoubleHeightBottom };

/// Read-only access to one line of the screen or scrollback. Valid until the terminal is next
/// fed, resized or cleared. Scrollback lines store no trailing blank cells; reading past what is
/// stored gives empty cells up to `columns()`.
class LineView {
public:
    LineView(std::span<const Cell> cells, int columns, bool wrapped, const PromptMarks& marks,
        const ClusterTable* clusters, LineSize size = LineSize::Single)
        : cells_(cells), columns_(columns), wrapped_(wrapped), marks_(marks), clusters_(clusters),
          size_(size)
    {}

    /// How the line is shown; a double-size line holds at most columns() / 2 characters.
    /// Lines in the scrollback are always single.
    LineSize lineSize() const { return size_; }

    /// The terminal's width; valid columns are 0 ≤ column < columns().
    int columns() const { return columns_; }
    /// The cell at a column (an empty cell beyond what the line stores).
    Cell cell(int column) const
    {
        return column >= 0 && size_t(column) < cells_.size() ? cells_[size_t(column)] : Cell();
    }
    /// The line continues on the next line because text wrapped at the right margin.
    bool isWrapped() const { return wrapped_; }
    /// The shell-integration marks (OSC 133) seen on this line.
    const PromptMarks& promptMarks() const { return marks_; }
    /// One past the last non-empty cell, plus one when that cell holds a wide character.
    int usedLength() const;
    /// The code points of a cell (base and combining marks); empty for empty and placeholder cells.
    std::u32string codepoints(int column) const;
    /// UTF-8 text of cells [begin, end): empty cells read as spaces, placeholders give nothing.
    std::string text(int begin, int end) const;

private:
    std::span<const Cell> cells_;
    int columns_;
    bool wrapped_;
    PromptMarks marks_;
    const ClusterTable* clusters_;
    LineSize size_;
};

} // namespace term
