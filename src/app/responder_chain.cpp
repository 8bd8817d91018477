#include "app/responder_chain.h"

#include "hosted/hosted_terminal_view.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include <functional>

namespace {

using Command = std::function<void()>;

// The terminal view's clipboard operations are plain member functions rather than slots.
Command terminalViewCommand(QObject* responder, const QByteArray& action)
{
    auto* view = dynamic_cast<HostedTerminalView*>(responder);
    if (view == nullptr) {
        return {};
    }
    if (action == "copy") {
        return [view] { view->copy(); };
    }
    if (action == "paste") {
        return [view] { view->paste(); };
    }
    return {};
}

Command commandOf(QObject* responder, const QByteArray& action)
{
    if (Command command = terminalViewCommand(responder, action)) {
        return command;
    }
    if (responder->metaObject()->indexOfMethod(action + "()") >= 0) {
        return [responder, action] { QMetaObject::invokeMethod(responder, action.constData()); };
    }
    return {};
}

Command firstCommand(QWidget* start, const QByteArray& action)
{
    for (QWidget* widget = start; widget != nullptr; widget = widget->parentWidget()) {
        if (Command command = commandOf(widget, action)) {
            return command;
        }
    }
    return {};
}

} // namespace

ResponderChain::ResponderChain(QObject* applicationResponder)
    : applicationResponder_(applicationResponder)
{}

bool ResponderChain::sendFrom(QWidget* start, const QByteArray& action)
{
    const Command command = firstCommand(start, action);
    if (command) {
        command();
    }
    return static_cast<bool>(command);
}

bool ResponderChain::send(const QByteArray& action) const
{
    QWidget* start = QApplication::focusWidget();
    if (start == nullptr) {
        start = QApplication::activeWindow();
    }
    Command command = firstCommand(start, action);
    if (!command && applicationResponder_ != nullptr) {
        command = commandOf(applicationResponder_, action);
    }
    if (command) {
        command();
    }
    return static_cast<bool>(command);
}
