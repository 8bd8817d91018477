#include "editing/event_loop_timer.h"

EventLoopTimer::EventLoopTimer()
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // The action may restart this timer, so it runs from a moved-out copy.
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) {
            action();
        }
    });
}

void EventLoopTimer::start(std::chrono::milliseconds delay, std::function<void()> action)
{
    action_ = std::move(action);
    timer_.start(delay);
}

void EventLoopTimer::stop()
{
    timer_.stop();
    action_ = nullptr;
}

bool EventLoopTimer::isActive() const { return timer_.isActive(); }
