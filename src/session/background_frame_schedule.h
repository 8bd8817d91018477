#pragma once

#include "session/gradient_renderer.h"

#include <array>

/// A colour as the display shows it: red, green and blue from 0 to 255.
using EightBitColor = std::array<int, 3>;

/// `color` as the display shows it.
EightBitColor eightBitColor(const GradientRenderer::Color& color);
/// The background's colour `seconds` after its time origin, as the display shows it.
EightBitColor eightBitColorAt(double seconds);

/// What the background does when it wakes.
struct BackgroundFrameStep {
    /// Whether to draw a frame now.
    bool repaint;
    /// How long to sleep before waking again.
    int sleepMs;
};

/// The step for a background that wakes `seconds` after its time origin and last drew `shown`.
///
/// It draws when the colour shown is out of date, at most once per 16 ms (60 frames a second),
/// and sleeps until the colour can next change. When another channel steps within the next
/// 16 ms the frame waits for it, so the two steps share one frame instead of taking two frames
/// 16 ms apart; a channel steps at most once in 0.2 s, so a frame waits at most two intervals.
BackgroundFrameStep scheduleBackgroundFrame(double seconds, const EightBitColor& shown);
