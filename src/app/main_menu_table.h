#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

/// Every command of the main menu. A responder performs a command in a switch over this type,
/// so the compiler names every command a handler forgets.
enum class MenuCommand {
    OpenPreferences,
    Quit,
    NewTab,
    NewWindow,
    CloseTab,
    UndoUserInputEdit,
    RedoUserInputEdit,
    Cut,
    Copy,
    Paste,
    SelectUserInput,
    ToggleTabBar,
    ToggleTabOverview,
    TogglePathBar,
    ToggleFullScreen,
    MinimizeWindow,
    Zoom,
    SelectPreviousTab,
    SelectNextTab,
    SelectTab1,
    SelectTab2,
    SelectTab3,
    SelectTab4,
    SelectTab5,
    SelectTab6,
    SelectTab7,
    SelectTab8,
    SelectLastTab,
    MoveTabToNewWindow,
    MergeAllWindows,
    BringAllToFront,
};

/// The tab index a Select Tab command names (0 for Select Tab 1; 8, "the last tab", for Select
/// Last Tab), or nothing for every other command.
std::optional<int> tabIndexOfCommand(MenuCommand command);

/// The top-level menus, left to right.
enum class TopLevelMenu { Application, Shell, Edit, View, Window };

/// Who receives a menu item's command.
enum class MenuTarget {
    /// The application delegate, whatever has the focus.
    Delegate,
    /// The focus widget, or the first of its parents that handles the command, and last the
    /// delegate (see ResponderChain).
    ResponderChain,
};

/// One row of the main menu: an item of one of the top-level menus, or a separator.
struct MainMenuItem {
    TopLevelMenu menu;
    /// The item's title; empty for a separator.
    QString title;
    /// The command the item performs; none for a separator.
    std::optional<MenuCommand> command;
    /// Keyboard shortcuts, the primary one first; empty when the item has none.
    QList<QKeySequence> keys;
    MenuTarget target = MenuTarget::Delegate;

    bool isSeparator() const { return !command.has_value(); }
};

/// The title shown for a top-level menu.
QString menuTitle(TopLevelMenu menu);

/// The top-level menus, left to right.
const QList<TopLevelMenu>& topLevelMenus();

/// Every row of the main menu, menu by menu in the order of topLevelMenus(), each menu's rows
/// top to bottom.
const std::vector<MainMenuItem>& mainMenuTable();
