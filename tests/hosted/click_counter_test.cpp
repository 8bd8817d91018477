#include "hosted/click_counter.h"

#include <gtest/gtest.h>

namespace {

using term::SelectionUnit;

constexpr int kIntervalMs = 400;
constexpr qreal kSlop = 4;

TEST(ClickCounter, CountsSingleDoubleAndTripleClicks)
{
    hosted::ClickCounter clicks(kIntervalMs, kSlop);
    EXPECT_EQ(clicks.press({10, 10}, 0, false), SelectionUnit::Character);
    EXPECT_EQ(clicks.press({10, 10}, 100, true), SelectionUnit::Word);
    EXPECT_EQ(clicks.press({11, 10}, 200, false), SelectionUnit::Line);
    // A fourth press starts over.
    EXPECT_EQ(clicks.press({11, 10}, 300, false), SelectionUnit::Character);
}

TEST(ClickCounter, PressAfterDoubleClickTooLateOrTooFarIsSingle)
{
    hosted::ClickCounter clicks(kIntervalMs, kSlop);
    clicks.press({10, 10}, 100, true);
    EXPECT_EQ(clicks.press({10, 10}, 100 + kIntervalMs + 1, false), SelectionUnit::Character);
    clicks.press({10, 10}, 1000, true);
    EXPECT_EQ(clicks.press({30, 10}, 1100, false), SelectionUnit::Character);
}

} // namespace
