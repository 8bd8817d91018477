/*
 * Flags each hyperlink number still carried by a cell of either grid, by a scrollback line, or by
 * the current and saved pens.
 */
#include "terminal/screen.h"

namespace term {

namespace {
void markCells(std::span<const Cell> cells, std::vector<bool>& used)
{
    // The index is unchecked, so used must already be longer than the largest number.
    for (const Cell& cell : cells)
        used[cell.hyperlink()] = true;
}
} // namespace

void Screen::markHyperlinksInUse(std::vector<bool>& used) const
{
    for (const Grid* grid : {&primary_, &alternate_}) {
        for (int r = 0; r < grid->rows(); ++r)
            markCells(grid->rowCells(r), used);
    }
    for (int64_t i = 0; i < scrollback_.size(); ++i)
        markCells(scrollback_.at(i).cells, used);
    for (const Style* pen : {&pen_, &savedPrimary_.pen, &savedAlternate_.pen})
        used[pen->hyperlink] = true;
}

} // namespace term
