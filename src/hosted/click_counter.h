#pragma once

#include <QPointF>

#include <cstdint>

#include "terminal/selection.h"

namespace hosted {

/// Turns mouse presses into the selection unit they start: a single press selects characters,
/// a double click words, and a press soon after a double click, near it, whole lines.
class ClickCounter {
public:
    ClickCounter(int multiClickIntervalMs, qreal maxDistance)
        : intervalMs_(multiClickIntervalMs), maxDistance_(maxDistance)
    {}

    /// A press at `position` at time `nowMs`; `isDoubleClick` when the platform reported it as the
    /// second click of a double click.
    term::SelectionUnit press(QPointF position, int64_t nowMs, bool isDoubleClick);

private:
    int intervalMs_;
    qreal maxDistance_;
    bool doubleClickSeen_ = false;
    int64_t doubleClickMs_ = 0;
    QPointF doubleClickPosition_;
};

} // namespace hosted
