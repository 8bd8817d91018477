#include "hosted/cursor_blink.h"

namespace hosted {

CursorBlink::CursorBlink(std::function<void()> toggled) : toggled_(std::move(toggled))
{
    timer_.setInterval(kIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { setShown(!shown_); });
}

void CursorBlink::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (active)
        timer_.start();
    else
        timer_.stop();
    setShown(true);
}

void CursorBlink::restart()
{
    if (!active_)
        return;
    timer_.start();
    setShown(true);
}

void CursorBlink::setShown(bool shown)
{
    if (shown == shown_)
        return;
    shown_ = shown;
    toggled_();
}

} // namespace hosted
