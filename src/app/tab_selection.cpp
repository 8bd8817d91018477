/*
 * Maps a requested tab index onto an existing tab; with three tabs, index 5 gives 2.
 */
#include "app/tab_selection.h"

#include <algorithm>

std::optional<int> tabIndexToSelect(int requestedIndex, int tabCount)
{
    if (tabCount <= 0) {
        return std::nullopt;
    }
    if (requestedIndex >= kSelectLastTabIndex) {
        return tabCount - 1;
    }
    return std::min(std::max(requestedIndex, 0), tabCount - 1);
}
