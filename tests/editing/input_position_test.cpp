/*
 * Checks the arithmetic between terminal cells, their running index and points in the view. An
 * index is line times columns plus column, and the inverse function divides it up again. Points
 * are divided by the cell size. The tables concentrate on the edges, where values are either
 * clamped to a cell or rejected.
 */
#include "editing/absolute_cell_index.h"
#include "editing/visible_cell.h"

#include <gtest/gtest.h>

namespace {

TEST(AbsoluteCellIndexTest, CellsAreNumberedRowByRowWithTheColumnClamped)
{
    struct Case {
        term::AbsPos cell;
        int columns;
        int64_t index;
    };
    // In order: 102 * 80 + 5; a column past the end, clamped to 79; zero columns, counted as one;
    // a negative line and a negative column, each clamped to 0; and an index too large for 32
    // bits.
    const Case cases[] = {
        {{102, 5}, 80, 8165},
        {{102, 80}, 80, 102 * 80 + 79},
        {{7, 3}, 0, 7},
        {{-4, 3}, 80, 3},
        {{0, -2}, 80, 0},
        {{5'000'000'000, 1}, 200, 1'000'000'000'001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.cell.line << ":" << c.cell.column << " of " << c.columns);
        EXPECT_EQ(absoluteCellIndex(c.cell, c.columns), c.index);
    }
}

TEST(AbsoluteCellIndexTest, AnIndexNamesItsCellAgain)
{
    EXPECT_EQ(cellOfAbsoluteIndex(8165, 80), (term::AbsPos{102, 5}));
    EXPECT_EQ(cellOfAbsoluteIndex(79, 80), (term::AbsPos{0, 79}));
    EXPECT_EQ(cellOfAbsoluteIndex(-5, 80), (term::AbsPos{0, 0}));
}

TEST(VisibleCellTest, APointAddressesTheCellUnderIt)
{
    const QSizeF cell(7.5, 17);
    const QSizeF area(80 * 7.5, 24 * 17);
    struct Case {
        QPointF point;
        std::optional<VisibleCell> expected;
    };
    // With cells 7.5 wide, x = 25 gives 3.33 and so column 3, while 22.49 is still in column 2.
    // Points exactly on the right or bottom edge belong to the last cell; points outside the area
    // have none.
    const Case cases[] = {
        {{25.0, 1}, VisibleCell{3, 0}},
        {{area.width(), 17 * 2.5}, VisibleCell{79, 2}},
        {{0, area.height()}, VisibleCell{0, 23}},
        {{22.49, 16.99}, VisibleCell{2, 0}},
        {{-0.1, 5}, std::nullopt},
        {{5, area.height() + 0.1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(cellAtPoint(c.point, area, cell, 80, 24), c.expected);
    }
    // A grid without columns has no cell to name.
    EXPECT_EQ(cellAtPoint({5, 5}, area, cell, 0, 24), std::nullopt);
    EXPECT_EQ(cellAtPoint({5, 5}, QSizeF(1000, 1000), cell, 80, 24), (VisibleCell{0, 0}));
    EXPECT_EQ(cellAtPoint({999, 999}, QSizeF(1000, 1000), cell, 80, 24), (VisibleCell{79, 23}))
        << "a point past the grid counts as its last cell";
}

TEST(VisibleCellTest, TheCentreOfACellLiesInThatCell)
{
    const QSizeF cell(7.5, 17);
    // Column 3 has its centre at 3.5 * 7.5 = 26.25, and row 2 at 2.5 * 17 = 42.5.
    EXPECT_EQ(cellCentre({3, 2}, cell), QPointF(26.25, 42.5));
    EXPECT_EQ(cellAtPoint(cellCentre({79, 23}, cell), QSizeF(600, 408), cell, 80, 24),
        (VisibleCell{79, 23}));
}

} // namespace
