#pragma once

#include <optional>

/// The index "Select Last Tab" passes; it and any larger index always mean the last tab.
inline constexpr int kSelectLastTabIndex = 8;

/// The tab that "Select Tab n" (index n − 1) or "Select Last Tab" picks among `tabCount` tabs:
/// a number beyond the tab count picks the last tab. None when there are no tabs.
std::optional<int> tabIndexToSelect(int requestedIndex, int tabCount);
