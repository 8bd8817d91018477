#pragma once

#include <QByteArray>

class QObject;
class QWidget;

/// Delivers a menu action the way a user expects it to land: to the widget with the keyboard
/// focus, or else to the first of its parents that handles the action (a text field handles
/// "copy", a terminal view "paste", a terminal window "toggleTabBar"). Without a focus widget the
/// chain starts at the active window. When no widget handles it, the application-level
/// responder gets it, if it handles it.
///
/// A widget handles an action when it has a slot of that name without arguments; a terminal
/// view also handles "copy" and "paste".
class ResponderChain {
public:
    explicit ResponderChain(QObject* applicationResponder);

    /// Performs `action` on the first responder that handles it. Returns whether one did.
    bool send(const QByteArray& action) const;

    /// Performs `action` on the first widget from `start` up its parents that handles it, and
    /// returns whether one did. The application-level responder plays no part.
    static bool sendFrom(QWidget* start, const QByteArray& action);

private:
    QObject* applicationResponder_;
};
