#pragma once

#include "editing/one_shot_timer.h"

#include <QTimer>

/// A OneShotTimer on the Qt event loop of the thread that creates it.
class EventLoopTimer final : public OneShotTimer {
public:
    EventLoopTimer();
    void start(std::chrono::milliseconds delay, std::function<void()> action) override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer timer_;
    std::function<void()> action_;
};
