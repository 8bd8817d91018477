#pragma once

#include <chrono>
#include <functional>
#include <memory>

/// A restartable single-shot timer owned by the object whose delayed work it runs, so that the
/// work can never outlive its owner. Stopping it before it fires means the action never runs.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    /// Runs `action` once after `delay`, replacing whatever was scheduled before.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> action) = 0;
    /// Drops the scheduled action, if any.
    virtual void stop() = 0;
    /// Whether an action is scheduled and has not run yet.
    virtual bool isActive() const = 0;
};

/// Makes the timers of one owner; the production one runs on the Qt event loop.
using OneShotTimerFactory = std::function<std::unique_ptr<OneShotTimer>()>;
