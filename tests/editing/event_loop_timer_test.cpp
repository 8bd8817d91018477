/*
 * Checks, with the event loop running, that a timer runs its latest action once, drops it on stop
 * and can be started again from inside that action.
 */
#include "editing/event_loop_timer.h"

#include "wait_until.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST(EventLoopTimerTest, RunsTheLatestActionOnceAndNeverAfterStop)
{
    EventLoopTimer timer;
    int first = 0;
    int second = 0;
    timer.start(20ms, [&] { ++first; });
    timer.start(20ms, [&] { ++second; });
    EXPECT_TRUE(timer.isActive());
    ASSERT_TRUE(waitUntil([&] { return second == 1; }, 2000));
    EXPECT_EQ(first, 0) << "restarting replaces the scheduled action";
    EXPECT_FALSE(timer.isActive());

    timer.start(10ms, [&] { ++first; });
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    // Waits four times the 10 ms delay, so an action that survived the stop would have run.
    processEventsFor(40);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(EventLoopTimerTest, AnActionMayRestartItsOwnTimer)
{
    EventLoopTimer timer;
    int runs = 0;
    std::function<void()> again = [&] {
        // The third run does not restart the timer, which ends the chain.
        if (++runs < 3) {
            timer.start(1ms, again);
        }
    };
    timer.start(1ms, again);
    ASSERT_TRUE(waitUntil([&] { return runs == 3; }, 2000));
    // Leaves time for an unwanted fourth run.
    processEventsFor(20);
    EXPECT_EQ(runs, 3);
}

} // namespace
