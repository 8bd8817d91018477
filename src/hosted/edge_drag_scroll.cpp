/*
 * Maps the pointer's height to a direction of -1, 0 or 1 and, while that is not 0, calls the
 * scroll callback at once and then every 50 ms until stop() or a return inside.
 */
#include "hosted/edge_drag_scroll.h"

namespace hosted {

namespace {

constexpr int kLineIntervalMs = 50;

} // namespace

EdgeDragScroll::EdgeDragScroll(std::function<void(int lines)> scroll) : scroll_(std::move(scroll))
{
    timer_.setInterval(kLineIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { scroll_(direction_); });
}

void EdgeDragScroll::pointerAt(qreal y, qreal viewHeight)
{
    direction_ = y < 0 ? -1 : (y >= viewHeight ? 1 : 0);
    if (direction_ == 0) {
        stop();
        return;
    }
    scroll_(direction_);
    if (!timer_.isActive())
        timer_.start();
}

void EdgeDragScroll::stop()
{
    timer_.stop();
    direction_ = 0;
}

} // namespace hosted
