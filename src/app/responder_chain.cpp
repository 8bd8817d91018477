/*
 * Offers a menu command to the focus widget and then to each parent in turn until one performs it,
 * with the application responder last. performOn adapts each kind of widget: responders decide for
 * themselves, while terminal views and Qt text fields have commands mapped to their own slots. A
 * false result means "not handled" and sends the command further up.
 */
#include "app/responder_chain.h"

#include "app/menu_command_responder.h"
#include "editing/native_terminal_view.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

bool performOnTerminalView(HostedTerminalView& view, MenuCommand command)
{
    switch (command) {
    case MenuCommand::Cut:
        if (auto* editing = dynamic_cast<NativeTerminalView*>(&view)) {
            editing->cut();
            return true;
        }
        // A view of another kind cannot cut, so the command goes on to its parents.
        return false;
    case MenuCommand::Copy: view.copy(); return true;
    case MenuCommand::Paste: view.paste(); return true;
    default: return false;
    }
}

// QLineEdit, QTextEdit and QPlainTextEdit share these slot names without a common base.
template <typename TextField> bool performOnTextField(TextField& field, MenuCommand command)
{
    // True means the field took the command, even if nothing changed: Copy without a selection
    // still stops here.
    switch (command) {
    case MenuCommand::Cut: field.cut(); return true;
    case MenuCommand::Copy: field.copy(); return true;
    case MenuCommand::Paste: field.paste(); return true;
    case MenuCommand::UndoUserInputEdit: field.undo(); return true;
    case MenuCommand::RedoUserInputEdit: field.redo(); return true;
    case MenuCommand::SelectUserInput: field.selectAll(); return true;
    default: return false;
    }
}

bool performOn(QWidget* widget, MenuCommand command)
{
    // Tested first, so a widget that is itself a responder has the only say; if it declines, the
    // checks below are not tried on it.
    if (auto* responder = dynamic_cast<MenuCommandResponder*>(widget)) {
        return responder->performMenuCommand(command);
    }
    if (auto* view = dynamic_cast<HostedTerminalView*>(widget)) {
        return performOnTerminalView(*view, command);
    }
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        return performOnTextField(*field, command);
    }
    if (auto* field = qobject_cast<QTextEdit*>(widget)) {
        return performOnTextField(*field, command);
    }
    if (auto* field = qobject_cast<QPlainTextEdit*>(widget)) {
        return performOnTextField(*field, command);
    }
    // A spin box offers selectAll() but no cut, copy or paste of its own, so other commands go on
    // to the parent.
    if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(widget)) {
        if (command == MenuCommand::SelectUserInput) {
            spinBox->selectAll();
            return true;
        }
    }
    return false;
}

} // namespace

ResponderChain::ResponderChain(MenuCommandResponder& applicationResponder)
    : applicationResponder_(applicationResponder)
{}

bool ResponderChain::sendFrom(QWidget* start, MenuCommand command)
{
    // A null start gives false at once. The parent of a dialog can be another window, so the walk
    // may go on from the dialog into that window.
    for (QWidget* widget = start; widget != nullptr; widget = widget->parentWidget()) {
        if (performOn(widget, command)) {
            return true;
        }
    }
    return false;
}

bool ResponderChain::send(MenuCommand command) const
{
    QWidget* start = QApplication::focusWidget();
    // Without a focus widget the active window starts the chain; if there is none either, the
    // command goes straight to the application responder.
    if (start == nullptr) {
        start = QApplication::activeWindow();
    }
    return sendFrom(start, command) || applicationResponder_.performMenuCommand(command);
}
