#pragma once

#include <QByteArray>

class QObject;
class QWidget;

/// Delivers a menu action the way a user expects it to land: to the widget with the keyboard
/// focus, or else to the first of its parents that has a slot of the action's name (a text
/// field handles "copy", a terminal window "toggleTabBar"). Without a focus widget the chain
/// starts at the active window. When no widget handles it, the application-level responder
/// gets it, if it has such a slot.
class ResponderChain {
public:
    explicit ResponderChain(QObject* applicationResponder);

    /// Invokes the slot `action` (a name without arguments) on the first responder that has it.
    /// Returns whether one did.
    bool send(const QByteArray& action) const;

    /// The first widget from `start` up its parents that has a slot named `action`, or null.
    static QWidget* firstHandler(QWidget* start, const QByteArray& action);

private:
    QObject* applicationResponder_;
};
