#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

/// Who receives a menu item's action.
enum class MenuTarget {
    /// The application delegate, whatever has the focus.
    Delegate,
    /// The focus widget, or the first of its parents that handles the action, and last the
    /// delegate (see ResponderChain).
    ResponderChain,
};

/// One row of the main menu: an item of one of the top-level menus, or a separator.
struct MainMenuItem {
    /// Title of the top-level menu the item belongs to.
    QString menu;
    /// The item's title; empty for a separator.
    QString title;
    /// Name of the slot the item invokes on its target; empty for a separator.
    QByteArray action;
    /// Keyboard shortcuts, the primary one first; empty when the item has none.
    QList<QKeySequence> keys;
    MenuTarget target = MenuTarget::Delegate;

    bool isSeparator() const { return action.isEmpty(); }
};

/// Titles of the top-level menus, left to right.
const QList<QString>& mainMenuTitles();

/// Every row of the main menu, menu by menu in the order of mainMenuTitles(), each menu's rows
/// top to bottom.
const std::vector<MainMenuItem>& mainMenuTable();
