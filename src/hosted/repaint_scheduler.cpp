#include "hosted/repaint_scheduler.h"

#include <algorithm>

namespace hosted {

RepaintScheduler::RepaintScheduler(std::function<void()> repaint, QObject* parent)
    : QObject(parent), repaint_(std::move(repaint))
{
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &RepaintScheduler::repaintWhenDue);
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

void RepaintScheduler::outputArrived(std::size_t bytes) { outputSinceRepaint_ += bytes; }

// A flood of output is painted every kFloodFrames frames: each repaint stops the reading, and
// a screenful that scrolls past within a frame is unreadable either way.
int RepaintScheduler::intervalMs() const
{
    return outputSinceRepaint_ >= kFloodBytesPerFrame ? kFloodFrames * frameIntervalMs_
                                                      : frameIntervalMs_;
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

void RepaintScheduler::setHeld(bool held)
{
    if (held == held_)
        return;
    if (held) {
        held_ = true;
        frameTimer_.stop();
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
    outputSinceRepaint_ = 0;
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
