/*
 * Brings background tab pages to the visible page's size once resizing pauses. The event filter on
 * the watched pages restarts a single-shot timer when the current page is resized; its timeout
 * resizes the other pages that differ and delivers the resize events Qt holds back for them.
 */
#include "app/hidden_tab_sizing.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QTabWidget>

namespace {

// How long the shown page's size must stay put before the hidden pages take it.
constexpr int kSettleMs = 150;

void deliverHeldResizes(QWidget* widget)
{
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        // The size before the change is not known here, so the event carries an invalid old size.
        QResizeEvent event(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &event);
    }
    // Children come after their parent's own event, because the layout answering it is what
    // resizes and marks them. Child windows keep a size of their own and are left out.
    for (QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (childWidget != nullptr && !childWidget->isWindow()) {
            deliverHeldResizes(childWidget);
        }
    }
}

} // namespace

void resizeHiddenWidget(QWidget* widget, QSize size)
{
    widget->resize(size);
    deliverHeldResizes(widget);
}

HiddenTabSizing::HiddenTabSizing(QTabWidget* tabs) : QObject(tabs), tabs_(tabs)
{
    settled_.setSingleShot(true);
    settled_.setInterval(kSettleMs);
    connect(&settled_, &QTimer::timeout, this, &HiddenTabSizing::resizeHiddenPages);
}

void HiddenTabSizing::watch(QWidget* page) { page->installEventFilter(this); }

bool HiddenTabSizing::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == tabs_->currentWidget()) {
        // Starting a running timer restarts it: resizes at 0, 100 and 200 ms lead to one pass at
        // about 350 ms.
        settled_.start();
    }
    return QObject::eventFilter(watched, event);
}

void HiddenTabSizing::resizeHiddenPages()
{
    QWidget* shown = tabs_->currentWidget();
    if (shown == nullptr) {
        return;
    }
    for (int index = 0; index < tabs_->count(); ++index) {
        QWidget* page = tabs_->widget(index);
        if (page == shown || page->size() == shown->size()) {
            continue;
        }
        resizeHiddenWidget(page, shown->size());
    }
}
