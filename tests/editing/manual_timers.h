#pragma once

#include "editing/one_shot_timer.h"

#include <chrono>
#include <memory>
#include <vector>

/// Timers on a clock that only moves when a test advances it, so delays are exact.
class ManualTimers {
public:
    /// A factory for the object under test; its timers run on this clock.
    OneShotTimerFactory factory();
    /// Moves the clock forward, running every action that falls due, in time order.
    void advance(std::chrono::milliseconds by);

private:
    class Timer;
    std::chrono::milliseconds now_{0};
    std::vector<Timer*> timers_;
};
