#include "app/tab_selection.h"

#include <gtest/gtest.h>

namespace {

struct SelectionCase {
    int requestedIndex;
    int tabCount;
    std::optional<int> expected;
};

TEST(TabSelectionTest, NumbersBeyondTheTabCountAndSelectLastPickTheLastTab)
{
    const SelectionCase cases[] = {
        {0, 3, 0}, // Select Tab 1
        {1, 3, 1}, // Select Tab 2
        {4, 3, 2}, // Select Tab 5 with three tabs
        {7, 3, 2}, // Select Tab 8
        {kSelectLastTabIndex, 3, 2},
        {7, 12, 7}, // Select Tab 8 with twelve tabs
        {kSelectLastTabIndex, 12, 11},
        {0, 1, 0},
        {0, 0, std::nullopt},
        {kSelectLastTabIndex, 0, std::nullopt},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.requestedIndex << " of " << c.tabCount);
        EXPECT_EQ(tabIndexToSelect(c.requestedIndex, c.tabCount), c.expected);
    }
}

} // namespace
