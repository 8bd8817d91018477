#include "hosted/repaint_scheduler.h"

#include <algorithm>

namespace hosted {

RepaintScheduler::RepaintScheduler(std::function<void()> repaint, QObject* parent)
    : QObject(parent), repaint_(std::move(repaint)) {
  frameTimer_.setSingleShot(true);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  connect(&frameTimer_, &QTimer::timeout, this, &RepaintScheduler::repaintNow);
  holdTimer_.setSingleShot(true);
  connect(&holdTimer_, &QTimer::timeout, this, &RepaintScheduler::releaseHold);
}

void RepaintScheduler::contentChanged() {
  pending_ = true;
  if (held_ || frameTimer_.isActive()) return;
  const qint64 elapsed = sinceRepaint_.isValid() ? sinceRepaint_.elapsed() : frameIntervalMs_;
  if (elapsed >= frameIntervalMs_) {
    repaintNow();
  } else {
    frameTimer_.start(int(frameIntervalMs_ - elapsed));
  }
}

void RepaintScheduler::setHeld(bool held) {
  if (held == held_) return;
  if (held) {
    held_ = true;
    frameTimer_.stop();
    holdTimer_.start(kHoldTimeoutMs);
  } else {
    releaseHold();
  }
}

void RepaintScheduler::setFrameIntervalMs(int ms) { frameIntervalMs_ = std::max(ms, 1); }

void RepaintScheduler::repaintNow() {
  if (!pending_) return;
  pending_ = false;
  sinceRepaint_.start();
  repaint_();
}

void RepaintScheduler::releaseHold() {
  held_ = false;
  holdTimer_.stop();
  if (pending_) contentChanged();
}

}  // namespace hosted
