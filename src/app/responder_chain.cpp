#include "app/responder_chain.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

namespace {

bool hasSlot(const QObject* object, const QByteArray& action)
{
    return object->metaObject()->indexOfMethod(action + "()") >= 0;
}

}  // namespace

ResponderChain::ResponderChain(QObject* applicationResponder)
    : applicationResponder_(applicationResponder)
{
}

QWidget* ResponderChain::firstHandler(QWidget* start, const QByteArray& action)
{
    for (QWidget* widget = start; widget != nullptr; widget = widget->parentWidget()) {
        if (hasSlot(widget, action)) {
            return widget;
        }
    }
    return nullptr;
}

bool ResponderChain::send(const QByteArray& action) const
{
    QWidget* start = QApplication::focusWidget();
    if (start == nullptr) {
        start = QApplication::activeWindow();
    }
    QObject* handler = firstHandler(start, action);
    if (handler == nullptr && applicationResponder_ != nullptr && hasSlot(applicationResponder_, action)) {
        handler = applicationResponder_;
    }
    return handler != nullptr && QMetaObject::invokeMethod(handler, action.constData());
}
