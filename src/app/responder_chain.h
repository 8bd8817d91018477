#pragma once

#include "app/main_menu_table.h"

class MenuCommandResponder;
class QWidget;

/// Delivers a menu command the way a user expects it to land: to the widget with the keyboard
/// focus, or else to the first of its parents that handles the command (a text field handles
/// Copy, a terminal view Paste, a terminal window Show Tab Bar). Without a focus widget the
/// chain starts at the active window. When no widget handles it, the application-level
/// responder gets it.
///
/// A widget handles a command when it is a MenuCommandResponder that performs it, a terminal
/// view (Cut, Copy, Paste), or a standard text field (Cut, Copy, Paste, Undo, Redo, Select All).
class ResponderChain {
public:
    explicit ResponderChain(MenuCommandResponder& applicationResponder);

    /// Performs `command` on the first responder that handles it. Returns whether one did.
    bool send(MenuCommand command) const;

    /// Performs `command` on the first widget from `start` up its parents that handles it, and
    /// returns whether one did. The application-level responder plays no part.
    static bool sendFrom(QWidget* start, MenuCommand command);

private:
    MenuCommandResponder& applicationResponder_;
};
