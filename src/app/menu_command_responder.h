#pragma once

#include "app/main_menu_table.h"

/// An object that can perform main-menu commands: the delegate, a terminal window.
class MenuCommandResponder {
public:
    /// Performs `command` when this responder handles it, and returns whether it did.
    virtual bool performMenuCommand(MenuCommand command) = 0;

protected:
    ~MenuCommandResponder() = default;
};
