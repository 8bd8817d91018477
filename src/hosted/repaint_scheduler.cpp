#include "hosted/repaint_scheduler.h"

#include <algorithm>

namespace hosted {

RepaintScheduler::RepaintScheduler(
    std::function<void()> repaint, std::function<bool()> outputWaiting, QObject* parent)
    : QObject(parent), repaint_(std::move(repaint)), outputWaiting_(std::move(outputWaiting))
{
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &RepaintScheduler::repaintWhenDue);
    quietTimer_.setSingleShot(true);
    quietTimer_.setTimerType(Qt::PreciseTimer);
    connect(&quietTimer_, &QTimer::timeout, this, &RepaintScheduler::repaintIfQuiet);
    holdTimer_.setSingleShot(true);
    connect(&holdTimer_, &QTimer::timeout, this, &RepaintScheduler::releaseHold);
}

void RepaintScheduler::contentChanged()
{
    pending_ = true;
    if (held_ || frameTimer_.isActive())
        return;
    repaintWhenDue();
}

void RepaintScheduler::setBehind(bool behind)
{
    if (behind == behind_)
        return;
    behind_ = behind;
    // Caught up: the last of a flood is painted one frame after the previous repaint, not two.
    if (!behind && frameTimer_.isActive()) {
        const qint64 elapsed = sinceRepaint_.isValid() ? sinceRepaint_.elapsed() : 0;
        frameTimer_.start(int(std::max<qint64>(intervalMs() - elapsed, 0)));
    }
}

// While the reading is behind, painting every kBehindFrames frames leaves it the time of the
// frames between; a screenful that scrolls past within a frame is unreadable either way.
int RepaintScheduler::intervalMs() const
{
    return behind_ ? kBehindFrames * frameIntervalMs_ : frameIntervalMs_;
}

void RepaintScheduler::repaintWhenDue()
{
    const qint64 elapsed = sinceRepaint_.isValid() ? sinceRepaint_.elapsed() : intervalMs();
    if (elapsed >= intervalMs()) {
        repaintNow();
    } else {
        frameTimer_.start(int(intervalMs() - elapsed));
    }
}

void RepaintScheduler::outputDrained() { quietTimer_.start(kQuietMs); }

void RepaintScheduler::repaintIfQuiet()
{
    if (!pending_ || held_ || !frameTimer_.isActive() || outputWaiting_())
        return;
    if (sinceEarlyRepaint_.isValid() && sinceEarlyRepaint_.elapsed() < frameIntervalMs_)
        return;
    frameTimer_.stop();
    sinceEarlyRepaint_.start();
    repaintNow();
}

void RepaintScheduler::setHeld(bool held)
{
    if (held == held_)
        return;
    if (held) {
        held_ = true;
        frameTimer_.stop();
        quietTimer_.stop();
        holdTimer_.start(kHoldTimeoutMs);
    } else {
        releaseHold();
    }
}

void RepaintScheduler::setFrameIntervalMs(int ms) { frameIntervalMs_ = std::max(ms, 1); }

void RepaintScheduler::repaintNow()
{
    if (!pending_)
        return;
    pending_ = false;
    sinceRepaint_.start();
    repaint_();
}

void RepaintScheduler::releaseHold()
{
    held_ = false;
    holdTimer_.stop();
    if (pending_)
        contentChanged();
}

} // namespace hosted
