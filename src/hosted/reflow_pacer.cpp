/*
 * Allows or postpones a reflow by the time since the last allowed one and the cost last reported;
 * a postponed one comes back through a one-shot timer.
 */
#include "hosted/reflow_pacer.h"

#include <algorithm>

namespace hosted {

namespace {
// A reflow below this is left unpaced.
constexpr qint64 kCheapReflowNs = 2'000'000;
} // namespace

ReflowPacer::ReflowPacer(std::function<void()> applyLatest, QObject* parent)
    : QObject(parent), applyLatest_(std::move(applyLatest))
{
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    connect(&due_, &QTimer::timeout, this, [this] { applyLatest_(); });
}

bool ReflowPacer::mayReflowNow()
{
    const qint64 elapsed = sinceReflow_.isValid() ? sinceReflow_.elapsed() : frameIntervalMs_;
    if (elapsed >= frameIntervalMs_ || lastReflowNs_ < kCheapReflowNs) {
        // The reflow allowed now makes a waiting one needless.
        due_.stop();
        sinceReflow_.start();
        return true;
    }
    // A running timer is left alone, so a steady stream of changes cannot keep pushing it back.
    if (!due_.isActive())
        due_.start(int(frameIntervalMs_ - elapsed));
    return false;
}

void ReflowPacer::setFrameIntervalMs(int ms) { frameIntervalMs_ = std::max(ms, 1); }

} // namespace hosted
