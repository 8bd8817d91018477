#pragma once

#include <QTimer>

#include <functional>

namespace hosted {

/// While a selection drag holds the pointer above or below the view, scrolls on at a steady pace,
/// so a selection reaches into the history without the pointer having to keep moving.
class EdgeDragScroll {
public:
    /// `scroll` moves the view by that many lines (negative: towards the history).
    explicit EdgeDragScroll(std::function<void(int lines)> scroll);

    /// The pointer's height during a drag: past an edge this scrolls a line at once and keeps on
    /// scrolling until the pointer comes back or stop() is called.
    void pointerAt(qreal y, qreal viewHeight);
    void stop();

private:
    std::function<void(int)> scroll_;
    QTimer timer_;
    int direction_ = 0;
};

} // namespace hosted
