/*
 * Turns the gradient's continuous drift into a decision to draw or wait, and a sleep time in whole
 * milliseconds.
 */
#include "session/background_frame_schedule.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFastestFrameIntervalMs = 16; // 60 frames per second
// Bounds the sleep so a change of clock or of visibility is noticed soon.
constexpr int kLongestSleepMs = 1000;

} // namespace

EightBitColor eightBitColor(const GradientRenderer::Color& color)
{
    return {eightBitChannel(color.red), eightBitChannel(color.green), eightBitChannel(color.blue)};
}

EightBitColor eightBitColorAt(double seconds)
{
    return eightBitColor(GradientRenderer::colorAt(seconds));
}

BackgroundFrameStep scheduleBackgroundFrame(double seconds, const EightBitColor& shown)
{
    // Rounded up so the wake does not come before the step. The cap is applied while the value is
    // still a double, because an infinite wait could not be cast to int.
    const int untilNextStepMs = static_cast<int>(
        std::min(std::ceil(GradientRenderer::secondsUntilNextColorStep(seconds) * 1000.0),
            double(kLongestSleepMs)));
    const bool outOfDate = eightBitColorAt(seconds) != shown;
    // With a stale colour and 5 ms to the next step this returns {false, 5}; with 40 ms left it
    // returns {true, 40}.
    if (outOfDate && untilNextStepMs < kFastestFrameIntervalMs) {
        return {false, std::max(untilNextStepMs, 1)};
    }
    return {outOfDate, std::max(untilNextStepMs, kFastestFrameIntervalMs)};
}
