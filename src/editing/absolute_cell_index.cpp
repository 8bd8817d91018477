#include "editing/absolute_cell_index.h"

#include <algorithm>

int64_t absoluteCellIndex(term::AbsPos cell, int columns)
{
    const int64_t line = std::max<int64_t>(cell.line, 0);
    const int column = std::max(std::min(cell.column, columns - 1), 0);
    return line * std::max(columns, 1) + column;
}

term::AbsPos cellOfAbsoluteIndex(int64_t index, int columns)
{
    const int64_t line = std::max<int64_t>(index / columns, 0);
    const int column = std::max(std::min(int(index % columns), columns - 1), 0);
    return term::AbsPos{line, column};
}
