#include "hosted/repaint_scheduler.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "wait_until.h"

namespace {

constexpr int kFrameMs = 40;

struct SchedulerFixture : ::testing::Test {
    int repaints = 0;
    bool outputWaiting = false;
    hosted::RepaintScheduler scheduler{[this] { ++repaints; }, [this] { return outputWaiting; }};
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

TEST_F(SchedulerFixture, WhileTheReadingIsBehindEveryOtherFrameIsPainted)
{
    scheduler.contentChanged();
    QElapsedTimer clock;
    clock.start();
    scheduler.setBehind(true);
    scheduler.contentChanged();
    ASSERT_TRUE(waitUntil([&] { return repaints == 2; }, 1000));
    EXPECT_GE(clock.elapsed(), hosted::RepaintScheduler::kBehindFrames * kFrameMs - 5);
}

TEST_F(SchedulerFixture, CaughtUpTheLastChangeWaitsOneFrameNotTwo)
{
    // Long frames, so that one and two frames stay apart on a loaded machine.
    constexpr int kLongFrameMs = 100;
    scheduler.setFrameIntervalMs(kLongFrameMs);
    scheduler.contentChanged();
    QElapsedTimer clock;
    clock.start();
    scheduler.setBehind(true);
    scheduler.contentChanged();
    scheduler.setBehind(false);
    EXPECT_EQ(repaints, 1) << "nothing is painted before the frame is due";
    ASSERT_TRUE(waitUntil([&] { return repaints == 2; }, 1000));
    EXPECT_GE(clock.elapsed(), kLongFrameMs - 5);
    EXPECT_LT(clock.elapsed(), hosted::RepaintScheduler::kBehindFrames * kLongFrameMs - 10);
}

TEST_F(SchedulerFixture, OutputThatStopsIsPaintedWhenItStopsAtMostOnceAFrameEarly)
{
    // Long frames, so that "at once" and "at the frame's turn" stay apart on a loaded machine.
    constexpr int kLongFrameMs = 200;
    scheduler.setFrameIntervalMs(kLongFrameMs);
    scheduler.contentChanged();
    QElapsedTimer clock;
    clock.start();

    // More output came in meanwhile: the stream goes on and waits for its frame.
    scheduler.contentChanged();
    outputWaiting = true;
    scheduler.outputDrained();
    processEventsFor(20);
    EXPECT_EQ(repaints, 1);

    outputWaiting = false;
    scheduler.outputDrained();
    ASSERT_TRUE(waitUntil([&] { return repaints == 2; }, 1000));
    EXPECT_LT(clock.elapsed(), kLongFrameMs / 2) << "the stopped output is painted at once";

    // It starts and stops again within the same frame: this time it waits for the frame.
    scheduler.contentChanged();
    scheduler.outputDrained();
    processEventsFor(20);
    EXPECT_EQ(repaints, 2) << "one early frame a frame interval";
    ASSERT_TRUE(waitUntil([&] { return repaints == 3; }, 1000));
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
