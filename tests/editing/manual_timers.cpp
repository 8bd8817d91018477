/*
 * Runs timers on a hand-moved clock. A timer registers with its clock on creation and leaves it on
 * destruction, so the clock must outlive it.
 */
#include "manual_timers.h"

#include <algorithm>
#include <optional>

class ManualTimers::Timer final : public OneShotTimer {
public:
    explicit Timer(ManualTimers& clock) : clock_(clock) { clock_.timers_.push_back(this); }
    ~Timer() override { std::erase(clock_.timers_, this); }

    void start(std::chrono::milliseconds delay, std::function<void()> action) override
    {
        due_ = clock_.now_ + delay;
        action_ = std::move(action);
    }
    void stop() override
    {
        due_.reset();
        action_ = nullptr;
    }
    bool isActive() const override { return due_.has_value(); }

    std::optional<std::chrono::milliseconds> due_;
    std::function<void()> action_;

private:
    ManualTimers& clock_;
};

OneShotTimerFactory ManualTimers::factory()
{
    return [this] { return std::make_unique<Timer>(*this); };
}

void ManualTimers::advance(std::chrono::milliseconds by)
{
    const std::chrono::milliseconds until = now_ + by;
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : timers_) {
            // The strict comparison lets the timer created first win when two are due at the same
            // moment.
            if (timer->due_ && *timer->due_ <= until && (!next || *timer->due_ < *next->due_)) {
                next = timer;
            }
        }
        if (!next) {
            break;
        }
        // The clock stands at the due time while the action runs, so a timer restarted there
        // counts from that moment.
        now_ = *next->due_;
        // Taken out first because stop() clears the action, and stopped before the call so that
        // the action can start the timer again.
        auto action = std::move(next->action_);
        next->stop();
        action();
    }
    now_ = until;
}
