#include "hosted/reflow_pacer.h"

#include <gtest/gtest.h>

#include "wait_until.h"

namespace {

TEST(ReflowPacer, CheapReflowsAreNeverHeldBack)
{
    int applied = 0;
    hosted::ReflowPacer pacer([&] { ++applied; });
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(pacer.mayReflowNow());
        pacer.reflowTook(500'000);
    }
    processEventsFor(50);
    EXPECT_EQ(applied, 0);
}

TEST(ReflowPacer, CostlyReflowsHappenOncePerFrameWithTheLatestSize)
{
    int applied = 0;
    hosted::ReflowPacer pacer([&] { ++applied; });
    pacer.setFrameIntervalMs(40);
    ASSERT_TRUE(pacer.mayReflowNow());
    pacer.reflowTook(30'000'000);
    // A drag's further sizes within the frame wait, and are applied once when it ends.
    EXPECT_FALSE(pacer.mayReflowNow());
    EXPECT_FALSE(pacer.mayReflowNow());
    EXPECT_FALSE(pacer.mayReflowNow());
    ASSERT_TRUE(waitUntil([&] { return applied > 0; }, 1000));
    processEventsFor(100);
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(pacer.mayReflowNow());
}

} // namespace
