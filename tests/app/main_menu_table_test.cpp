/*
 * Writes the whole menu out a second time and compares mainMenuTable with it row by row, so a
 * changed title, shortcut, target or position has to be entered in both places. Further tests
 * check the table as a whole: no key sequence may appear twice, and each command must have exactly
 * one item. The order of the top-level menus and the tab index behind each kind of tab command are
 * pinned separately.
 */
#include "app/main_menu_table.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// One expected row, matched to the real table by position alone. A separator has no command and no
// keys, and its target is a filler that is not compared.
struct ExpectedRow {
    TopLevelMenu menu;
    const char* title; // empty for a separator
    std::optional<MenuCommand> command;
    const char* keys; // portable text, shortcuts separated by "; "
    MenuTarget target;
};

constexpr MenuTarget D = MenuTarget::Delegate;
constexpr MenuTarget R = MenuTarget::ResponderChain;

// Rows stand in menu order, separators included, so inserting an item means inserting a row at the
// same place here.
const ExpectedRow kExpected[] = {
    {TopLevelMenu::Application, "Preferences...", MenuCommand::OpenPreferences, "Ctrl+,", D},
    {TopLevelMenu::Application, "", std::nullopt, "", D},
    {TopLevelMenu::Application, "Quit Quillnest", MenuCommand::Quit, "Ctrl+Shift+Q", R},
    {TopLevelMenu::Shell, "New Tab", MenuCommand::NewTab, "Ctrl+Shift+T", D},
    {TopLevelMenu::Shell, "New Window", MenuCommand::NewWindow, "Ctrl+Shift+N", D},
    {TopLevelMenu::Shell, "", std::nullopt, "", D},
    {TopLevelMenu::Shell, "Close Tab", MenuCommand::CloseTab, "Ctrl+Shift+W", D},
    {TopLevelMenu::Edit, "Undo", MenuCommand::UndoUserInputEdit, "Ctrl+Shift+Z", D},
    {TopLevelMenu::Edit, "Redo", MenuCommand::RedoUserInputEdit, "Ctrl+Shift+Y", D},
    {TopLevelMenu::Edit, "", std::nullopt, "", D},
    {TopLevelMenu::Edit, "Cut", MenuCommand::Cut, "Ctrl+Shift+X", R},
    {TopLevelMenu::Edit, "Copy", MenuCommand::Copy, "Ctrl+Shift+C", R},
    {TopLevelMenu::Edit, "Paste", MenuCommand::Paste, "Ctrl+Shift+V; Shift+Ins", R},
    {TopLevelMenu::Edit, "", std::nullopt, "", D},
    {TopLevelMenu::Edit, "Select All", MenuCommand::SelectUserInput, "Ctrl+Shift+A", D},
    {TopLevelMenu::View, "Show Tab Bar", MenuCommand::ToggleTabBar, "", R},
    {TopLevelMenu::View, "Show All Tabs", MenuCommand::ToggleTabOverview, "", R},
    {TopLevelMenu::View, "Show Path Bar", MenuCommand::TogglePathBar, "Ctrl+Shift+P", D},
    {TopLevelMenu::View, "", std::nullopt, "", D},
    {TopLevelMenu::View, "Enter Full Screen", MenuCommand::ToggleFullScreen, "F11", R},
    {TopLevelMenu::Window, "Minimize", MenuCommand::MinimizeWindow, "Ctrl+Shift+M", R},
    {TopLevelMenu::Window, "Zoom", MenuCommand::Zoom, "", R},
    {TopLevelMenu::Window, "", std::nullopt, "", D},
    {TopLevelMenu::Window, "Show Previous Tab", MenuCommand::SelectPreviousTab, "Ctrl+PgUp", R},
    {TopLevelMenu::Window, "Show Next Tab", MenuCommand::SelectNextTab, "Ctrl+PgDown", R},
    {TopLevelMenu::Window, "", std::nullopt, "", D},
    {TopLevelMenu::Window, "Select Tab 1", MenuCommand::SelectTab1, "Alt+1", D},
    {TopLevelMenu::Window, "Select Tab 2", MenuCommand::SelectTab2, "Alt+2", D},
    {TopLevelMenu::Window, "Select Tab 3", MenuCommand::SelectTab3, "Alt+3", D},
    {TopLevelMenu::Window, "Select Tab 4", MenuCommand::SelectTab4, "Alt+4", D},
    {TopLevelMenu::Window, "Select Tab 5", MenuCommand::SelectTab5, "Alt+5", D},
    {TopLevelMenu::Window, "Select Tab 6", MenuCommand::SelectTab6, "Alt+6", D},
    {TopLevelMenu::Window, "Select Tab 7", MenuCommand::SelectTab7, "Alt+7", D},
    {TopLevelMenu::Window, "Select Tab 8", MenuCommand::SelectTab8, "Alt+8", D},
    {TopLevelMenu::Window, "Select Last Tab", MenuCommand::SelectLastTab, "Alt+9", D},
    {TopLevelMenu::Window, "Move Tab to New Window", MenuCommand::MoveTabToNewWindow, "", R},
    {TopLevelMenu::Window, "Merge All Windows", MenuCommand::MergeAllWindows, "", R},
    {TopLevelMenu::Window, "", std::nullopt, "", D},
    {TopLevelMenu::Window, "Bring All to Front", MenuCommand::BringAllToFront, "", R},
};

TEST(MainMenuTableTest, MenusInOrder)
{
    QStringList titles;
    for (const TopLevelMenu menu : topLevelMenus()) {
        titles.append(menuTitle(menu));
    }
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(titles, (QStringList{"Quillnest", "Shell", "Edit", "View", "Window"}));
}

TEST(MainMenuTableTest, EveryRowHasItsTitleActionKeysAndTarget)
{
    const std::vector<MainMenuItem>& table = mainMenuTable();
    // This has to be fatal: the loop uses the real table's row numbers to index kExpected, and a
    // longer table would read past its end.
    ASSERT_EQ(table.size(), std::size(kExpected));
    for (std::size_t row = 0; row < table.size(); ++row) {
        const MainMenuItem& item = table[row];
        const ExpectedRow& expected = kExpected[row];
        SCOPED_TRACE(testing::Message() << "row " << row << " " << expected.title);
        EXPECT_EQ(item.menu, expected.menu);
        EXPECT_EQ(item.title, QString::fromUtf8(expected.title));
        EXPECT_EQ(item.command, expected.command);
        // Checked in both directions: a row without a title must be a separator, and a row with
        // one must not be.
        EXPECT_EQ(item.isSeparator(), QString::fromUtf8(expected.title).isEmpty());
        QStringList keys;
        for (const QKeySequence& key : item.keys) {
            keys.append(key.toString(QKeySequence::PortableText));
        }
        // Shortcuts are joined in order, so Paste gives "Ctrl+Shift+V; Shift+Ins", and an item
        // without shortcuts gives an empty string. A plain comma would be a poor separator, as
        // "Ctrl+," contains one.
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
            // Qt treats a key sequence shared by two enabled actions as ambiguous and triggers
            // neither, so a duplicate would disable both items. Keys within one item are compared
            // too.
            EXPECT_FALSE(seen.contains(text)) << text.toStdString();
            seen.append(text);
        }
    }
}

TEST(MainMenuTableTest, EveryCommandHasExactlyOneItem)
{
    std::map<MenuCommand, int> items;
    for (const MainMenuItem& item : mainMenuTable()) {
        // Separators hold no command and are left out of the count.
        if (item.command) {
            ++items[*item.command];
        }
    }
    // The number of commands is taken from the last enumerator, which works only while
    // BringAllToFront stays last and the values run from zero without gaps. A command added after
    // it must replace it here.
    const int commandCount = static_cast<int>(MenuCommand::BringAllToFront) + 1;
    ASSERT_EQ(static_cast<int>(items.size()), commandCount);
    // The size check above finds commands without an item; this loop finds commands with more than
    // one.
    for (const auto& [command, count] : items) {
        EXPECT_EQ(count, 1) << static_cast<int>(command);
    }
}

TEST(MainMenuTableTest, TabIndexOfTheSelectTabCommands)
{
    EXPECT_EQ(tabIndexOfCommand(MenuCommand::SelectTab1), 0);
    EXPECT_EQ(tabIndexOfCommand(MenuCommand::SelectTab8), 7);
    // SelectLastTab follows SelectTab8 with index 8, but this is a request and not a literal
    // position: with twelve tabs the command selects index 11. Commands that name no tab by number
    // give nullopt.
    EXPECT_EQ(tabIndexOfCommand(MenuCommand::SelectLastTab), 8);
    EXPECT_EQ(tabIndexOfCommand(MenuCommand::SelectNextTab), std::nullopt);
    EXPECT_EQ(tabIndexOfCommand(MenuCommand::MoveTabToNewWindow), std::nullopt);
}

} // namespace
