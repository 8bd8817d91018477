#include "hosted/repaint_scheduler.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "wait_until.h"

namespace {

constexpr int kFrameMs = 40;

struct SchedulerFixture : ::testing::Test {
    int repaints = 0;
    hosted::RepaintScheduler scheduler{[this] { ++repaints; }};
    SchedulerFixture() { scheduler.setFrameIntervalMs(kFrameMs); }
};

TEST_F(SchedulerFixture, PaintsAtOnceAfterIdleAndAtMostOncePerFrameWhileStreaming)
{
    scheduler.contentChanged();
    EXPECT_EQ(repaints, 1) << "a change after idle is painted without waiting for a timer";
    for (int i = 0; i < 50; ++i)
        scheduler.contentChanged();
    EXPECT_EQ(repaints, 1);
    ASSERT_TRUE(waitUntil([&] { return repaints == 2; }, 1000));
    processEventsFor(2 * kFrameMs);
    EXPECT_EQ(repaints, 2) << "the changes within one frame are painted together, once";
}

TEST_F(SchedulerFixture, AFloodIsPaintedEveryOtherFrame)
{
    scheduler.contentChanged();
    QElapsedTimer clock;
    clock.start();
    scheduler.outputArrived(hosted::RepaintScheduler::kFloodBytesPerFrame);
    scheduler.contentChanged();
    ASSERT_TRUE(waitUntil([&] { return repaints == 2; }, 1000));
    EXPECT_GE(clock.elapsed(), hosted::RepaintScheduler::kFloodFrames * kFrameMs - 5);
}

TEST_F(SchedulerFixture, SynchronizedOutputHoldsPaintingUntilReleased)
{
    scheduler.setHeld(true);
    scheduler.contentChanged();
    processEventsFor(kFrameMs);
    EXPECT_EQ(repaints, 0);
    scheduler.setHeld(false);
    EXPECT_EQ(repaints, 1);
}

TEST_F(SchedulerFixture, AHoldThatIsNeverReleasedTimesOut)
{
    scheduler.setHeld(true);
    scheduler.contentChanged();
    ASSERT_TRUE(
        waitUntil([&] { return repaints == 1; }, 10 * hosted::RepaintScheduler::kHoldTimeoutMs));
}

TEST_F(SchedulerFixture, ReleaseWithoutChangesPaintsNothing)
{
    scheduler.setHeld(true);
    scheduler.setHeld(false);
    processEventsFor(kFrameMs);
    EXPECT_EQ(repaints, 0);
}

} // namespace
