/*
 * Launches the application for each test, fires menu commands through the fixture and checks the
 * windows and tabs that result. Commands act on the active window, so the merge test activates the
 * window it means before it merges. Titles and enabled states of commands are read after
 * validateMenuItems() has refreshed them. Where a result arrives later, such as a window title, a
 * popup or a changed tabbing mode, the test polls with waitUntil instead of checking at once.
 */
#include "app_fixture.h"

#include "app/main_menu.h"
#include "app/terminal_window.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>

namespace {

using WindowCommandsTest = AppFixture;

QAction* item(const AppDelegate& delegate, MenuCommand command)
{
    return delegate.mainMenu()->action(command);
}

// Tells the window entries from the menu's fixed commands by their being checkable, and keeps menu
// order. A checkable fixed command in this menu would be counted as a window and break the size
// checks.
QList<QAction*> windowListEntries(const QMenu* windowMenu)
{
    QList<QAction*> entries;
    for (QAction* action : windowMenu->actions()) {
        if (action->isCheckable()) {
            entries.append(action);
        }
    }
    return entries;
}

TEST_F(WindowCommandsTest, TabBarShowsWithSeveralTabsOrWhenAskedFor)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    delegate_->validateMenuItems();
    EXPECT_FALSE(window->tabBarVisible());
    EXPECT_EQ(item(*delegate_, MenuCommand::ToggleTabBar)->text(), QStringLiteral("Show Tab Bar"));

    trigger(MenuCommand::ToggleTabBar);
    delegate_->validateMenuItems();
    EXPECT_TRUE(window->tabBarVisible());
    EXPECT_EQ(item(*delegate_, MenuCommand::ToggleTabBar)->text(), QStringLiteral("Hide Tab Bar"));

    trigger(MenuCommand::ToggleTabBar);
    EXPECT_FALSE(window->tabBarVisible());

    // The bar was just switched off by hand, yet a second tab shows it anyway, and the toggle is
    // disabled while there are several tabs.
    trigger(MenuCommand::NewTab);
    delegate_->validateMenuItems();
    EXPECT_TRUE(window->tabBarVisible());
    EXPECT_FALSE(item(*delegate_, MenuCommand::ToggleTabBar)->isEnabled());
}

TEST_F(WindowCommandsTest, PreviousAndNextTabWrapAround)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    trigger(MenuCommand::NewTab);
    trigger(MenuCommand::NewTab);
    // Each new tab becomes the current one, so the walk starts on the last of three and goes 2, 0,
    // 2, 1, crossing the end in both directions.
    ASSERT_EQ(window->currentTabIndex(), 2);

    trigger(MenuCommand::SelectNextTab);
    EXPECT_EQ(window->currentTabIndex(), 0);
    trigger(MenuCommand::SelectPreviousTab);
    EXPECT_EQ(window->currentTabIndex(), 2);
    trigger(MenuCommand::SelectPreviousTab);
    EXPECT_EQ(window->currentTabIndex(), 1);
}

TEST_F(WindowCommandsTest, MoveTabToNewWindowAndMergeAllWindows)
{
    launch();
    TerminalWindow* first = activeTerminalWindow();
    trigger(MenuCommand::NewTab);
    const std::vector<TerminalWindowViewController*> tabs = delegate_->windowControllers();
    TerminalWindowViewController* moved = tabs[1];
    // The process id is taken before the move, to prove later that the tab kept its running shell
    // rather than being given a new one.
    const int movedShell = shellProcessId(moved);

    trigger(MenuCommand::MoveTabToNewWindow);

    ASSERT_EQ(delegate_->terminalWindows().size(), 2);
    TerminalWindow* second = delegate_->terminalWindows().back();
    EXPECT_EQ(first->tabs(), QList{tabs[0]});
    EXPECT_EQ(second->tabs(), QList{moved});
    // The same controllers in the same order: a move changes the window that holds a tab, not the
    // delegate's list.
    EXPECT_EQ(delegate_->windowControllers(), tabs);
    EXPECT_FALSE(processEnded(movedShell));

    // A window from New Window stays out of a merge until it has joined the common group.
    QApplication::setActiveWindow(first);
    trigger(MenuCommand::NewWindow);
    TerminalWindow* detached = delegate_->terminalWindows().back();
    ASSERT_EQ(detached->tabbingMode(), TabbingMode::Disallowed);
    QApplication::setActiveWindow(first);
    trigger(MenuCommand::MergeAllWindows);
    // The merged tab goes after the window's own, and the tab that was current stays current.
    EXPECT_EQ(first->tabs(), (QList{tabs[0], moved}));
    EXPECT_EQ(first->currentTab(), tabs[0]);
    EXPECT_EQ(detached->tabCount(), 1);

    // The new window changes its mode by itself some time after it opens; merging before that
    // would leave it out again.
    ASSERT_TRUE(waitUntil([&] { return detached->tabbingMode() == TabbingMode::Preferred; }));
    QApplication::setActiveWindow(first);
    trigger(MenuCommand::MergeAllWindows);
    EXPECT_EQ(first->tabCount(), 3);
    // Windows emptied by the merge must be gone from the delegate's list.
    EXPECT_EQ(delegate_->terminalWindows(), QList{first});
    EXPECT_EQ(delegate_->windowControllers().size(), 3u);
    EXPECT_FALSE(processEnded(movedShell));
}

TEST_F(WindowCommandsTest, TabOverviewListsTheTabsAndSelectsTheChosenOne)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    trigger(MenuCommand::NewTab);
    trigger(MenuCommand::NewTab);

    trigger(MenuCommand::ToggleTabOverview);

    QMenu* overview = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looks among direct children only, so that a menu nested deeper in the window is not
        // taken for the overview.
        overview = window->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        return overview != nullptr && overview->isVisible();
    }));
    ASSERT_EQ(overview->actions().size(), 3);
    EXPECT_TRUE(overview->actions().at(2)->isChecked());
    overview->actions().at(0)->trigger();
    EXPECT_EQ(window->currentTabIndex(), 0);
}

TEST_F(WindowCommandsTest, WindowMenuListsTheOpenWindowsAndBringsTheChosenOneForward)
{
    // A folder whose name Qt would otherwise take for a mnemonic mark.
    ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("R&D")));
    // The folder must be in the store before launch(), because the first window's title is
    // expected to show it.
    AppSettings settings = store_->settings();
    settings.startupDirectory = QStringLiteral("~/R&D");
    store_->setSettings(settings);
    launch();
    TerminalWindow* first = activeTerminalWindow();
    ASSERT_TRUE(waitUntil([&] { return first->windowTitle().startsWith(QStringLiteral("R&D")); }));
    trigger(MenuCommand::NewWindow);
    TerminalWindow* second = delegate_->terminalWindows().back();
    ASSERT_TRUE(waitUntilActive(second));

    QMenu* windowMenu = delegate_->mainMenu()->menu(TopLevelMenu::Window);
    // Emitting the signal by hand makes the application fill in the list without opening a popup
    // on the screen.
    emit windowMenu->aboutToShow();

    QList<QAction*> entries = windowListEntries(windowMenu);
    ASSERT_EQ(entries.size(), 2);
    // Qt menus draw a single & as a mnemonic, so the title's "R&D" has to appear in the entry as
    // "R&&D".
    EXPECT_EQ(entries[0]->text(), first->windowTitle().replace(u'&', QStringLiteral("&&")));
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());
    entries[0]->trigger();
    EXPECT_TRUE(waitUntilActive(first));

    // Opening the menu again replaces the list rather than adding to it.
    emit windowMenu->aboutToShow();
    EXPECT_EQ(windowListEntries(windowMenu).size(), 2);
}

TEST_F(WindowCommandsTest, FullScreenZoomMinimiseAndBringAllToFront)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();

    trigger(MenuCommand::ToggleFullScreen);
    EXPECT_TRUE(window->isFullScreen());
    delegate_->validateMenuItems();
    EXPECT_EQ(item(*delegate_, MenuCommand::ToggleFullScreen)->text(),
        QStringLiteral("Exit Full Screen"));
    trigger(MenuCommand::ToggleFullScreen);
    EXPECT_FALSE(window->isFullScreen());

    // Zoom is a toggle, so the second trigger also restores the normal state that the minimise
    // step starts from.
    trigger(MenuCommand::Zoom);
    EXPECT_TRUE(window->isMaximized());
    trigger(MenuCommand::Zoom);
    EXPECT_FALSE(window->isMaximized());

    trigger(MenuCommand::MinimizeWindow);
    EXPECT_TRUE(window->isMinimized());
    trigger(MenuCommand::BringAllToFront);
    EXPECT_FALSE(window->isMinimized());
}

} // namespace
