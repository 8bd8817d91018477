#include "app/main_menu_table.h"

// Application commands use Ctrl+Shift, because plain Control combinations belong to the
// shell (Ctrl-A, Ctrl-Z, Ctrl-C ...), as in the usual Linux terminals. Tab selection by number
// uses Alt, and the few keys with a common Linux meaning (F11, Ctrl+Page Up/Down, Shift+Insert)
// keep it.

namespace {

const QString kApplicationMenu = QStringLiteral("Quillnest");
const QString kShellMenu = QStringLiteral("Shell");
const QString kEditMenu = QStringLiteral("Edit");
const QString kViewMenu = QStringLiteral("View");
const QString kWindowMenu = QStringLiteral("Window");

MainMenuItem item(const QString& menu, const char* title, const char* action,
    QList<QKeySequence> keys, MenuTarget target)
{
    return {menu, QString::fromUtf8(title), QByteArray(action), std::move(keys), target};
}

MainMenuItem separator(const QString& menu) { return {menu, {}, {}, {}, MenuTarget::Delegate}; }

QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

std::vector<MainMenuItem> buildTable()
{
    using enum MenuTarget;
    std::vector<MainMenuItem> table = {
        item(kApplicationMenu, "Preferences...", "openPreferences",
            {keys(Qt::CTRL | Qt::Key_Comma)}, Delegate),
        separator(kApplicationMenu),
        item(kApplicationMenu, "Quit Quillnest", "terminate", {keys(kCtrlShift | Qt::Key_Q)},
            ResponderChain),

        item(kShellMenu, "New Tab", "newTab", {keys(kCtrlShift | Qt::Key_T)}, Delegate),
        item(kShellMenu, "New Window", "newWindow", {keys(kCtrlShift | Qt::Key_N)}, Delegate),
        separator(kShellMenu),
        item(kShellMenu, "Close Tab", "closeTab", {keys(kCtrlShift | Qt::Key_W)}, Delegate),

        item(kEditMenu, "Undo", "undoUserInputEdit", {keys(kCtrlShift | Qt::Key_Z)}, Delegate),
        item(kEditMenu, "Redo", "redoUserInputEdit", {keys(kCtrlShift | Qt::Key_Y)}, Delegate),
        separator(kEditMenu),
        item(kEditMenu, "Cut", "cut", {keys(kCtrlShift | Qt::Key_X)}, ResponderChain),
        item(kEditMenu, "Copy", "copy", {keys(kCtrlShift | Qt::Key_C)}, ResponderChain),
        item(kEditMenu, "Paste", "paste",
            {keys(kCtrlShift | Qt::Key_V), keys(Qt::SHIFT | Qt::Key_Insert)}, ResponderChain),
        separator(kEditMenu),
        item(kEditMenu, "Select All", "selectUserInput", {keys(kCtrlShift | Qt::Key_A)}, Delegate),

        item(kViewMenu, "Show Tab Bar", "toggleTabBar", {}, ResponderChain),
        item(kViewMenu, "Show All Tabs", "toggleTabOverview", {}, ResponderChain),
        item(kViewMenu, "Show Path Bar", "togglePathBar", {keys(kCtrlShift | Qt::Key_P)}, Delegate),
        separator(kViewMenu),
        item(kViewMenu, "Enter Full Screen", "toggleFullScreen", {keys(Qt::Key_F11)},
            ResponderChain),

        item(kWindowMenu, "Minimize", "minimizeWindow", {keys(kCtrlShift | Qt::Key_M)},
            ResponderChain),
        item(kWindowMenu, "Zoom", "performZoom", {}, ResponderChain),
        separator(kWindowMenu),
        item(kWindowMenu, "Show Previous Tab", "selectPreviousTab",
            {keys(Qt::CTRL | Qt::Key_PageUp)}, ResponderChain),
        item(kWindowMenu, "Show Next Tab", "selectNextTab", {keys(Qt::CTRL | Qt::Key_PageDown)},
            ResponderChain),
        separator(kWindowMenu),
    };
    for (int number = 1; number <= 8; ++number) {
        table.push_back({kWindowMenu, QStringLiteral("Select Tab %1").arg(number),
            QByteArray("selectTab") + QByteArray::number(number),
            {keys(Qt::ALT | Qt::Key(Qt::Key_0 + number))}, Delegate});
    }
    table.push_back(
        item(kWindowMenu, "Select Last Tab", "selectTab9", {keys(Qt::ALT | Qt::Key_9)}, Delegate));
    table.push_back(
        item(kWindowMenu, "Move Tab to New Window", "moveTabToNewWindow", {}, ResponderChain));
    table.push_back(item(kWindowMenu, "Merge All Windows", "mergeAllWindows", {}, ResponderChain));
    table.push_back(separator(kWindowMenu));
    table.push_back(item(kWindowMenu, "Bring All to Front", "raiseAllWindows", {}, ResponderChain));
    return table;
}

} // namespace

const QList<QString>& mainMenuTitles()
{
    static const QList<QString> titles = {
        kApplicationMenu, kShellMenu, kEditMenu, kViewMenu, kWindowMenu};
    return titles;
}

const std::vector<MainMenuItem>& mainMenuTable()
{
    static const std::vector<MainMenuItem> table = buildTable();
    return table;
}
