#include "editing/visible_cell.h"

#include <algorithm>
#include <cmath>

std::optional<VisibleCell> cellAtPoint(
    QPointF point, QSizeF areaSize, QSizeF cellSize, int columns, int rows)
{
    if (columns < 1 || rows < 1) {
        return std::nullopt;
    }
    if (point.x() < 0 || point.y() < 0 || point.x() > areaSize.width() ||
        point.y() > areaSize.height()) {
        return std::nullopt;
    }
    const int column = int(std::floor(point.x() / cellSize.width()));
    const int row = int(std::floor(point.y() / cellSize.height()));
    return VisibleCell{std::clamp(column, 0, columns - 1), std::clamp(row, 0, rows - 1)};
}

QPointF cellCentre(VisibleCell cell, QSizeF cellSize)
{
    return QPointF((cell.column + 0.5) * cellSize.width(), (cell.row + 0.5) * cellSize.height());
}
