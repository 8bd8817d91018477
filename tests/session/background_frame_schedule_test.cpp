#include "session/background_frame_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the schedule for two minutes of drift on a clock that wakes exactly when asked and
// draws at once, and checks it against the colour as sampled finely.
TEST(BackgroundFrameScheduleTest, EveryStepIsShownSoonInFewerFramesThanSteps)
{
    constexpr double kSpan = 120;
    std::vector<double> steps;
    EightBitColor previous = eightBitColorAt(0);
    for (double t = 0; t < kSpan; t += 1e-4) {
        if (eightBitColorAt(t) != previous) {
            steps.push_back(t);
            previous = eightBitColorAt(t);
        }
    }

    std::vector<double> frames;
    EightBitColor shown{-1, -1, -1};
    for (double t = 0; t < kSpan;) {
        const BackgroundFrameStep step = scheduleBackgroundFrame(t, shown);
        if (step.repaint) {
            shown = eightBitColorAt(t);
            frames.push_back(t);
        }
        ASSERT_GE(step.sleepMs, 1);
        ASSERT_LE(step.sleepMs, 1000);
        t += step.sleepMs / 1000.0;
    }

    // No faster than 60 frames a second.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 0.016 - 1e-9) << "at " << frames[i];
    }
    // The screen is never out of date for longer than two frame intervals and a millisecond
    // of rounding (a step that is undone within a frame need not be shown at all).
    std::size_t lastFrame = 0;
    double outOfDateSince = -1;
    for (double t = frames.front(); t < kSpan; t += 1e-4) {
        while (lastFrame + 1 < frames.size() && frames[lastFrame + 1] <= t) {
            ++lastFrame;
        }
        if (eightBitColorAt(t) == eightBitColorAt(frames[lastFrame])) {
            outOfDateSince = -1;
        } else if (outOfDateSince < 0) {
            outOfDateSince = t;
        } else {
            ASSERT_LE(t - outOfDateSince, 0.034) << "out of date since " << outOfDateSince;
        }
    }
    // Steps a moment apart share a frame (about one step in thirteen over this span), so there
    // are clearly fewer frames than steps, but never many fewer.
    EXPECT_LT(frames.size(), steps.size() * 95 / 100);
    EXPECT_GT(frames.size(), steps.size() * 8 / 10);
}

TEST(BackgroundFrameScheduleTest, AnUpToDateColourIsNotRedrawnAndSleepsUntilItCanChange)
{
    for (const double t : {0.0, 3.7, 42.0}) {
        SCOPED_TRACE(t);
        const BackgroundFrameStep step = scheduleBackgroundFrame(t, eightBitColorAt(t));
        EXPECT_FALSE(step.repaint);
        EXPECT_GE(step.sleepMs, 16);
        EXPECT_NE(eightBitColorAt(t + step.sleepMs / 1000.0 + 0.02), eightBitColorAt(t))
            << "slept past a step";
    }
}

} // namespace
