#include "session/gradient_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GradientRendererTest, StartsAtTheDocumentedColour)
{
    const GradientRenderer::Color color = GradientRenderer::colorAt(0);
    EXPECT_DOUBLE_EQ(color.red, 0.04);
    EXPECT_NEAR(color.green, 0.0752, 1e-4);
    EXPECT_NEAR(color.blue, 0.1164, 1e-4);
}

TEST(GradientRendererTest, StaysWithinItsRangesAndReallyDrifts)
{
    double lowestRed = 1, highestRed = 0;
    for (double t = 0; t < 120; t += 0.01) {
        const GradientRenderer::Color color = GradientRenderer::colorAt(t);
        ASSERT_GE(color.red, 0.01 - 1e-12);
        ASSERT_LE(color.red, 0.07 + 1e-12);
        ASSERT_GE(color.green, 0.02 - 1e-12);
        ASSERT_LE(color.green, 0.08 + 1e-12);
        ASSERT_GE(color.blue, 0.04 - 1e-12);
        ASSERT_LE(color.blue, 0.12 + 1e-12);
        lowestRed = std::min(lowestRed, color.red);
        highestRed = std::max(highestRed, color.red);
    }
    EXPECT_NEAR(lowestRed, 0.01, 1e-4);
    EXPECT_NEAR(highestRed, 0.07, 1e-4);
}

// The surface sleeps for secondsUntilNextColorStep(): sleeping through a change of the 8-bit
// colour would make the drift stutter, waking before it would cost work for nothing.
TEST(GradientRendererTest, PredictsExactlyWhenTheEightBitColourNextChanges)
{
    auto eightBit = [](double t) {
        const GradientRenderer::Color c = GradientRenderer::colorAt(t);
        return std::array{
            eightBitChannel(c.red), eightBitChannel(c.green), eightBitChannel(c.blue)};
    };
    int steps = 0;
    for (double t = 0; t < 60; ++steps) {
        const double sleep = GradientRenderer::secondsUntilNextColorStep(t);
        ASSERT_GT(sleep, 0);
        ASSERT_LT(sleep, 60);
        const auto before = eightBit(t);
        for (double s = t; s < t + sleep - 1e-6; s += 0.0005) {
            ASSERT_EQ(eightBit(s), before) << "at " << s << " after waking at " << t;
        }
        ASSERT_NE(eightBit(t + sleep + 1e-6), before) << "no change when waking at " << t + sleep;
        t += sleep + 1e-6;
    }
    // About six colour steps a second over the three channels.
    EXPECT_GT(steps, 4 * 60);
    EXPECT_LT(steps, 9 * 60);
}

TEST(GradientRendererTest, EightBitChannelsRoundAndClamp)
{
    EXPECT_EQ(eightBitChannel(0.0), 0);
    EXPECT_EQ(eightBitChannel(1.0), 255);
    EXPECT_EQ(eightBitChannel(0.5 / 255 + 1e-9), 1);
    EXPECT_EQ(eightBitChannel(-0.1), 0);
    EXPECT_EQ(eightBitChannel(1.5), 255);
}

} // namespace
