#include "hosted/click_counter.h"

#include <QLineF>

namespace hosted {

term::SelectionUnit ClickCounter::press(QPointF position, int64_t nowMs, bool isDoubleClick)
{
    if (isDoubleClick) {
        doubleClickSeen_ = true;
        doubleClickMs_ = nowMs;
        doubleClickPosition_ = position;
        return term::SelectionUnit::Word;
    }
    const bool isTriple = doubleClickSeen_ && nowMs - doubleClickMs_ <= intervalMs_ &&
        QLineF(position, doubleClickPosition_).length() <= maxDistance_;
    doubleClickSeen_ = false;
    return isTriple ? term::SelectionUnit::Line : term::SelectionUnit::Character;
}

} // namespace hosted
