#pragma once

#include <QPointF>
#include <QSizeF>

#include <optional>

/// A cell of the visible grid: column from the left, row from the top of the view.
struct VisibleCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const VisibleCell&, const VisibleCell&) = default;
};

/// The cell under `point` in a grid of `columns` × `rows` cells of `cellSize`, drawn from the
/// top left of an area of `areaSize`. Absent when the point lies outside the area (its edges
/// count as inside) or the grid is empty; a point past the last cell counts as the last column
/// or row.
std::optional<VisibleCell> cellAtPoint(
    QPointF point, QSizeF areaSize, QSizeF cellSize, int columns, int rows);

/// The centre of a visible cell, relative to the top left of the grid.
QPointF cellCentre(VisibleCell cell, QSizeF cellSize);
