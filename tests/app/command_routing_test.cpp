/*
 * Triggers menu commands in a launched application and checks which object answers: the active
 * tab, the focused terminal view, or a focused text field in the preferences window. The route of
 * an editing command depends on the focus, and both focus and window activation arrive
 * asynchronously, so the tests that rely on them wait for them first. Text reaches the shell as
 * synthetic key events and is read back from the terminal's screen lines, so a test goes on only
 * once the shell has echoed it.
 */
#include "app_fixture.h"

#include "app/main_menu.h"
#include "app/main_menu_table.h"
#include "app/window_activation.h"
#include "app/terminal_window.h"
#include "editing/native_terminal_view.h"
#include "preferences/preferences_window_controller.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

using CommandRoutingTest = AppFixture;

// Types `text` key by key as a user would, and waits for the shell's echo.
bool typeIntoShell(NativeTerminalView* view, const QString& text)
{
    for (const QChar character : text) {
        // The key code says nothing, so the event's text alone carries the character. sendEvent
        // delivers straight to the view, so typing works whether or not the view has the focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(view, &release);
    }
    // The cursor's row is read anew at each poll, since it may change while the echo arrives. Only
    // the end of the line is compared, because a prompt can stand before the text.
    return waitUntil(
        [&] { return AppFixture::screenLine(view, view->cursorPosition().row).endsWith(text); });
}

TEST_F(CommandRoutingTest, EveryMenuItemReachesAHandler)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    ASSERT_NE(window, nullptr);
    const MainMenu* menu = delegate_->mainMenu();
    for (const MainMenuItem& item : mainMenuTable()) {
        // Closing and quitting end the window the others need: they come last.
        if (item.isSeparator() || item.command == MenuCommand::CloseTab ||
            item.command == MenuCommand::Quit) {
            continue;
        }
        SCOPED_TRACE(item.title.toStdString());
        // An earlier item may have opened or activated another window, so the first window is made
        // active again before each command.
        bringWindowToFront(window);
        ASSERT_TRUE(waitUntilActive(window));
        EXPECT_TRUE(menu->perform(*item.command));
        // A popup left open would still be the active one when the next item is tried.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
    }
    bringWindowToFront(window);
    ASSERT_TRUE(waitUntilActive(window));
    // CloseTab goes before Quit, while the application still has its window. The result of perform
    // says only that a handler took the command; its effect is checked by other tests.
    EXPECT_TRUE(menu->perform(MenuCommand::CloseTab));
    EXPECT_TRUE(menu->perform(MenuCommand::Quit));
}

TEST_F(CommandRoutingTest, ShowPathBarFollowsTheActiveTab)
{
    launch();
    TerminalWindowViewController* tab = delegate_->activeTerminalController();
    QAction* showPathBar = delegate_->mainMenu()->action(MenuCommand::TogglePathBar);
    // The action's enabled and checked states are read only after a call to validateMenuItems,
    // which brings them in line with the active tab.
    delegate_->validateMenuItems();
    EXPECT_TRUE(showPathBar->isEnabled());
    EXPECT_FALSE(showPathBar->isChecked());

    trigger(MenuCommand::TogglePathBar);
    delegate_->validateMenuItems();
    EXPECT_TRUE(tab->pathBarVisible());
    EXPECT_TRUE(showPathBar->isChecked());

    // Another tab has its own bar, hidden at first.
    trigger(MenuCommand::NewTab);
    delegate_->validateMenuItems();
    EXPECT_FALSE(showPathBar->isChecked());
    // Returning to the first tab must bring the check mark back, since its bar was never hidden.
    trigger(MenuCommand::SelectTab1);
    delegate_->validateMenuItems();
    EXPECT_TRUE(showPathBar->isChecked());

    trigger(MenuCommand::TogglePathBar);
    EXPECT_FALSE(tab->pathBarVisible());

    // With no window left there is no active tab, so the item must end up both disabled and
    // unchecked. The tab pointer is not used after this.
    for (TerminalWindow* window : delegate_->terminalWindows()) {
        window->close();
    }
    delegate_->validateMenuItems();
    EXPECT_FALSE(showPathBar->isEnabled());
    EXPECT_FALSE(showPathBar->isChecked());
}

TEST_F(CommandRoutingTest, SelectAllCopyUndoAndRedoReachTheFocusedTerminal)
{
    launch();
    NativeTerminalView* view = delegate_->activeTerminalController()->terminalView();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view; }));
    ASSERT_TRUE(typeIntoShell(view, QStringLiteral("echo hello")));
    EXPECT_EQ(delegate_->activeTerminalViewFromResponderChain(), view);

    trigger(MenuCommand::SelectUserInput);
    EXPECT_EQ(view->selectedText(), QStringLiteral("echo hello"));
    trigger(MenuCommand::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("echo hello"));

    // The row is kept so that the checks after undo and redo look at the same line, wherever the
    // cursor is by then.
    const int row = view->cursorPosition().row;
    view->clearSelection();
    // Undo waits until no finalize is pending, and redo waits until the undo has been applied.
    // Triggering them back to back would race with that work.
    ASSERT_TRUE(waitUntil([&] { return !view->isFinalizeScheduled(); }));
    trigger(MenuCommand::UndoUserInputEdit);
    EXPECT_TRUE(
        waitUntil([&] { return !screenLine(view, row).contains(QStringLiteral("echo hello")); }));
    ASSERT_TRUE(waitUntil([&] { return !view->isApplyingUndoRedo(); }));
    trigger(MenuCommand::RedoUserInputEdit);
    EXPECT_TRUE(
        waitUntil([&] { return screenLine(view, row).endsWith(QStringLiteral("echo hello")); }));
}

TEST_F(CommandRoutingTest, WithoutAFocusedViewTheActiveTabsTerminalIsUsed)
{
    launch();
    NativeTerminalView* view = delegate_->activeTerminalController()->terminalView();
    ASSERT_TRUE(typeIntoShell(view, QStringLiteral("ls -l")));
    view->clearFocus();
    // This proves that the focus route finds nothing, so the selection below can only come from
    // the fallback to the active tab.
    ASSERT_EQ(delegate_->activeTerminalViewFromResponderChain(), nullptr);

    trigger(MenuCommand::SelectUserInput);

    EXPECT_EQ(view->selectedText(), QStringLiteral("ls -l"));
}

TEST_F(CommandRoutingTest, EditCommandsReachAFocusedPreferencesField)
{
    launch();
    trigger(MenuCommand::OpenPreferences);
    PreferencesWindowController* preferences = delegate_->preferencesWindowController();
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(waitUntilActive(preferences));
    auto* field = preferences->findChild<QLineEdit*>(QStringLiteral("historyFileField"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));
    QGuiApplication::clipboard()->setText(QStringLiteral("~/.other_history"));

    // Selecting everything first makes the paste replace the old text; otherwise the clipboard
    // text would be inserted beside it and the comparison would fail.
    trigger(MenuCommand::SelectUserInput);
    EXPECT_EQ(field->selectedText(), field->text());
    trigger(MenuCommand::Paste);
    EXPECT_EQ(field->text(), QStringLiteral("~/.other_history"));
    trigger(MenuCommand::UndoUserInputEdit);
    EXPECT_NE(field->text(), QStringLiteral("~/.other_history"));
    // The terminal must stay without a selection, which shows that Select All went to the field
    // and not to the terminal as well.
    EXPECT_FALSE(delegate_->windowControllers().front()->terminalView()->hasSelection());
}

} // namespace
