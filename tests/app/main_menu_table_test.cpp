#include "app/main_menu_table.h"

#include <gtest/gtest.h>

namespace {

struct ExpectedRow {
    const char* menu;
    const char* title; // empty for a separator
    const char* action;
    const char* keys; // portable text, shortcuts separated by "; "
    MenuTarget target;
};

constexpr MenuTarget D = MenuTarget::Delegate;
constexpr MenuTarget R = MenuTarget::ResponderChain;

const ExpectedRow kExpected[] = {
    {"Quillnest", "Preferences...", "openPreferences", "Ctrl+,", D},
    {"Quillnest", "", "", "", D},
    {"Quillnest", "Quit Quillnest", "terminate", "Ctrl+Shift+Q", R},
    {"Shell", "New Tab", "newTab", "Ctrl+Shift+T", D},
    {"Shell", "New Window", "newWindow", "Ctrl+Shift+N", D},
    {"Shell", "", "", "", D},
    {"Shell", "Close Tab", "closeTab", "Ctrl+Shift+W", D},
    {"Edit", "Undo", "undoUserInputEdit", "Ctrl+Shift+Z", D},
    {"Edit", "Redo", "redoUserInputEdit", "Ctrl+Shift+Y", D},
    {"Edit", "", "", "", D},
    {"Edit", "Cut", "cut", "Ctrl+Shift+X", R},
    {"Edit", "Copy", "copy", "Ctrl+Shift+C", R},
    {"Edit", "Paste", "paste", "Ctrl+Shift+V; Shift+Ins", R},
    {"Edit", "", "", "", D},
    {"Edit", "Select All", "selectUserInput", "Ctrl+Shift+A", D},
    {"View", "Show Tab Bar", "toggleTabBar", "", R},
    {"View", "Show All Tabs", "toggleTabOverview", "", R},
    {"View", "Show Path Bar", "togglePathBar", "Ctrl+Shift+P", D},
    {"View", "", "", "", D},
    {"View", "Enter Full Screen", "toggleFullScreen", "F11", R},
    {"Window", "Minimize", "minimizeWindow", "Ctrl+Shift+M", R},
    {"Window", "Zoom", "performZoom", "", R},
    {"Window", "", "", "", D},
    {"Window", "Show Previous Tab", "selectPreviousTab", "Ctrl+PgUp", R},
    {"Window", "Show Next Tab", "selectNextTab", "Ctrl+PgDown", R},
    {"Window", "", "", "", D},
    {"Window", "Select Tab 1", "selectTab1", "Alt+1", D},
    {"Window", "Select Tab 2", "selectTab2", "Alt+2", D},
    {"Window", "Select Tab 3", "selectTab3", "Alt+3", D},
    {"Window", "Select Tab 4", "selectTab4", "Alt+4", D},
    {"Window", "Select Tab 5", "selectTab5", "Alt+5", D},
    {"Window", "Select Tab 6", "selectTab6", "Alt+6", D},
    {"Window", "Select Tab 7", "selectTab7", "Alt+7", D},
    {"Window", "Select Tab 8", "selectTab8", "Alt+8", D},
    {"Window", "Select Last Tab", "selectTab9", "Alt+9", D},
    {"Window", "Move Tab to New Window", "moveTabToNewWindow", "", R},
    {"Window", "Merge All Windows", "mergeAllWindows", "", R},
    {"Window", "", "", "", D},
    {"Window", "Bring All to Front", "raiseAllWindows", "", R},
};

TEST(MainMenuTableTest, MenusInOrder)
{
    EXPECT_EQ(mainMenuTitles(), (QList<QString>{"Quillnest", "Shell", "Edit", "View", "Window"}));
}

TEST(MainMenuTableTest, EveryRowHasItsTitleActionKeysAndTarget)
{
    const std::vector<MainMenuItem>& table = mainMenuTable();
    ASSERT_EQ(table.size(), std::size(kExpected));
    for (std::size_t row = 0; row < table.size(); ++row) {
        const MainMenuItem& item = table[row];
        const ExpectedRow& expected = kExpected[row];
        SCOPED_TRACE(testing::Message() << "row " << row << " " << expected.title);
        EXPECT_EQ(item.menu, QString::fromUtf8(expected.menu));
        EXPECT_EQ(item.title, QString::fromUtf8(expected.title));
        EXPECT_EQ(item.action, QByteArray(expected.action));
        EXPECT_EQ(item.isSeparator(), QByteArray(expected.action).isEmpty());
        QStringList keys;
        for (const QKeySequence& key : item.keys) {
            keys.append(key.toString(QKeySequence::PortableText));
        }
        EXPECT_EQ(keys.join(QStringLiteral("; ")), QString::fromUtf8(expected.keys));
        if (!item.isSeparator()) {
            EXPECT_EQ(item.target, expected.target);
        }
    }
}

TEST(MainMenuTableTest, NoTwoItemsShareAKey)
{
    QStringList seen;
    for (const MainMenuItem& item : mainMenuTable()) {
        for (const QKeySequence& key : item.keys) {
            const QString text = key.toString(QKeySequence::PortableText);
            EXPECT_FALSE(seen.contains(text)) << text.toStdString();
            seen.append(text);
        }
    }
}

} // namespace
