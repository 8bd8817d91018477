/*
 * Clicks keys on whichever terminal view has the focus and checks that the menu shortcuts act on
 * its window. The steps build on each other: the close at the end needs the second tab opened at
 * the start.
 */
#include "app_fixture.h"

#include "app/terminal_window.h"
#include "editing/native_terminal_view.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QApplication>
#include <QTest>

namespace {

using MenuShortcutsTest = AppFixture;

// The keys reach the application as a user's would, through the focused terminal view, which
// must leave the menu's combinations to the menu.
TEST_F(MenuShortcutsTest, MenuKeysWorkWhileTheTerminalHasTheFocus)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    // Looked up again for each key, because the focus moves from tab to tab. It gives null when no
    // terminal view has the focus.
    auto focusedView = [] {
        return dynamic_cast<NativeTerminalView*>(QApplication::focusWidget());
    };
    ASSERT_TRUE(waitUntil([&] { return focusedView() != nullptr; }));

    QTest::keyClick(focusedView(), Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(window->tabCount(), 2);
    ASSERT_TRUE(waitUntil([&] { return focusedView() == window->tab(1)->terminalView(); }));

    QTest::keyClick(focusedView(), Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(window->currentTabIndex(), 0);

    QTest::keyClick(focusedView(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window->tab(0)->pathBarVisible());

    // The focus can arrive after the tab index has changed, so the close key waits until the first
    // tab's own view has it.
    ASSERT_TRUE(waitUntil([&] { return focusedView() == window->tab(0)->terminalView(); }));
    QTest::keyClick(focusedView(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->tabCount(), 1);
    EXPECT_EQ(delegate_->windowControllers().size(), 1u);
}

} // namespace
