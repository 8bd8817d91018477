/*
 * Holds the main menu as data: one ordered list of rows with title, command, shortcuts and target.
 * buildTable writes the fixed rows out, appends the numbered tab rows in a loop and then the rest
 * of the Window menu; mainMenuTable keeps the result for the life of the program.
 * tabIndexOfCommand goes the other way, from a tab command back to a tab index, and depends on the
 * order of the MenuCommand enumerators.
 */
#include "app/main_menu_table.h"

// Application commands use Ctrl+Shift, because plain Control combinations belong to the
// shell (Ctrl-A, Ctrl-Z, Ctrl-C ...), as in the usual Linux terminals. Tab selection by number
// uses Alt, and the few keys with a common Linux meaning (F11, Ctrl+Page Up/Down, Shift+Insert)
// keep it.

namespace {

MainMenuItem item(TopLevelMenu menu, const char* title, MenuCommand command,
    QList<QKeySequence> keys, MenuTarget target)
{
    return {menu, QString::fromUtf8(title), command, std::move(keys), target};
}

// The missing command is what makes the row a separator. The target is only a filler, as MainMenu
// moves on before reading it.
MainMenuItem separator(TopLevelMenu menu) { return {menu, {}, {}, {}, MenuTarget::Delegate}; }

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

std::vector<MainMenuItem> buildTable()
{
    using enum MenuTarget;
    using enum MenuCommand;
    using Menu = TopLevelMenu;
    // Rows of one menu appear in the order they stand here. The separator at the end divides the
    // tab stepping items from the numbered ones appended below.
    std::vector<MainMenuItem> table = {
        item(Menu::Application, "Preferences...", OpenPreferences, {keys(Qt::CTRL | Qt::Key_Comma)},
            Delegate),
        separator(Menu::Application),
        item(Menu::Application, "Quit Quillnest", Quit, {keys(kCtrlShift | Qt::Key_Q)},
            ResponderChain),

        item(Menu::Shell, "New Tab", NewTab, {keys(kCtrlShift | Qt::Key_T)}, Delegate),
        item(Menu::Shell, "New Window", NewWindow, {keys(kCtrlShift | Qt::Key_N)}, Delegate),
        separator(Menu::Shell),
        item(Menu::Shell, "Close Tab", CloseTab, {keys(kCtrlShift | Qt::Key_W)}, Delegate),

        item(Menu::Edit, "Undo", UndoUserInputEdit, {keys(kCtrlShift | Qt::Key_Z)}, Delegate),
        item(Menu::Edit, "Redo", RedoUserInputEdit, {keys(kCtrlShift | Qt::Key_Y)}, Delegate),
        separator(Menu::Edit),
        item(Menu::Edit, "Cut", Cut, {keys(kCtrlShift | Qt::Key_X)}, ResponderChain),
        item(Menu::Edit, "Copy", Copy, {keys(kCtrlShift | Qt::Key_C)}, ResponderChain),
        item(Menu::Edit, "Paste", Paste,
            {keys(kCtrlShift | Qt::Key_V), keys(Qt::SHIFT | Qt::Key_Insert)}, ResponderChain),
        separator(Menu::Edit),
        item(Menu::Edit, "Select All", SelectUserInput, {keys(kCtrlShift | Qt::Key_A)}, Delegate),

        item(Menu::View, "Show Tab Bar", ToggleTabBar, {}, ResponderChain),
        item(Menu::View, "Show All Tabs", ToggleTabOverview, {}, ResponderChain),
        item(Menu::View, "Show Path Bar", TogglePathBar, {keys(kCtrlShift | Qt::Key_P)}, Delegate),
        separator(Menu::View),
        item(
            Menu::View, "Enter Full Screen", ToggleFullScreen, {keys(Qt::Key_F11)}, ResponderChain),

        item(Menu::Window, "Minimize", MinimizeWindow, {keys(kCtrlShift | Qt::Key_M)},
            ResponderChain),
        item(Menu::Window, "Zoom", Zoom, {}, ResponderChain),
        separator(Menu::Window),
        item(Menu::Window, "Show Previous Tab", SelectPreviousTab,
            {keys(Qt::CTRL | Qt::Key_PageUp)}, ResponderChain),
        item(Menu::Window, "Show Next Tab", SelectNextTab, {keys(Qt::CTRL | Qt::Key_PageDown)},
            ResponderChain),
        separator(Menu::Window),
    };
    // Must run in step with the loop below, with SelectTab1 at index 0.
    const MenuCommand numbered[] = {SelectTab1, SelectTab2, SelectTab3, SelectTab4, SelectTab5,
        SelectTab6, SelectTab7, SelectTab8};
    // For number 3 this gives "Select Tab 3", numbered[2], which is SelectTab3, and Alt+3. The key
    // sum works because Qt's digit key codes are consecutive.
    for (int number = 1; number <= 8; ++number) {
        // Built in place because item() takes a plain C string, while this title is already a
        // QString.
        table.push_back({Menu::Window, QStringLiteral("Select Tab %1").arg(number),
            numbered[number - 1], {keys(Qt::ALT | Qt::Key(Qt::Key_0 + number))}, Delegate});
    }
    // Alt+9 means the last tab rather than the ninth, so it stays out of the loop.
    table.push_back(item(
        Menu::Window, "Select Last Tab", SelectLastTab, {keys(Qt::ALT | Qt::Key_9)}, Delegate));
    table.push_back(
        item(Menu::Window, "Move Tab to New Window", MoveTabToNewWindow, {}, ResponderChain));
    table.push_back(item(Menu::Window, "Merge All Windows", MergeAllWindows, {}, ResponderChain));
    table.push_back(separator(Menu::Window));
    table.push_back(item(Menu::Window, "Bring All to Front", BringAllToFront, {}, ResponderChain));
    return table;
}

} // namespace

std::optional<int> tabIndexOfCommand(MenuCommand command)
{
    // Relies on SelectTab1 to SelectLastTab standing together and in order in the enum; a command
    // inserted among them would shift the indexes. SelectTab3 gives 2 and SelectLastTab 8, while
    // the neighbours SelectNextTab (-1) and MoveTabToNewWindow (9) fall outside the range.
    const int first = static_cast<int>(MenuCommand::SelectTab1);
    const int index = static_cast<int>(command) - first;
    if (index >= 0 && index <= static_cast<int>(MenuCommand::SelectLastTab) - first) {
        return index;
    }
    return std::nullopt;
}

QString menuTitle(TopLevelMenu menu)
{
    switch (menu) {
    case TopLevelMenu::Application: return QStringLiteral("Quillnest");
    case TopLevelMenu::Shell: return QStringLiteral("Shell");
    case TopLevelMenu::Edit: return QStringLiteral("Edit");
    case TopLevelMenu::View: return QStringLiteral("View");
    case TopLevelMenu::Window: return QStringLiteral("Window");
    }
    return {};
}

const QList<TopLevelMenu>& topLevelMenus()
{
    using enum TopLevelMenu;
    // MainMenu creates its menus in this order, so it is also their order in the menu bar. A menu
    // missing here would make the constructor of MainMenu throw at the first row that names it.
    static const QList<TopLevelMenu> menus = {Application, Shell, Edit, View, Window};
    return menus;
}

const std::vector<MainMenuItem>& mainMenuTable()
{
    // Built on the first call and kept until exit, so callers may hold on to the reference and the
    // rows in it.
    static const std::vector<MainMenuItem> table = buildTable();
    return table;
}
