// Keys go back to the terminal as soon as the menu bar is done with them, on a real X server.
#include "app_fixture.h"

#include "app/main_menu.h"
#include "app/terminal_window.h"
#include "editing/native_terminal_view.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>

namespace {

using MenuBarFocusXvfbTest = AppFixture;

TEST_F(MenuBarFocusXvfbTest, EscapeFromAMenuGivesTheKeysBackToTheTerminal)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    NativeTerminalView* view = delegate_->activeTerminalController()->terminalView();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view; }));

    QMenuBar* menuBar = window->menuBar();
    QMenu* shellMenu = delegate_->mainMenu()->menu(TopLevelMenu::Shell);
    QTest::mouseClick(
        menuBar, Qt::LeftButton, {}, menuBar->actionGeometry(shellMenu->menuAction()).center());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activePopupWidget() == shellMenu; }));

    QTest::keyClick(shellMenu, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] {
        return QApplication::activePopupWidget() == nullptr &&
            QApplication::focusWidget() == view && menuBar->activeAction() == nullptr;
    })) << "focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
    EXPECT_TRUE(view->hasFocus() && view->isActiveWindow());
}

TEST_F(MenuBarFocusXvfbTest, AltAloneLeavesTheKeysWithTheTerminal)
{
    // A style whose menu bars take the keys on Alt alone, as some desktops' styles do; the
    // terminal keeps them, since Alt is its own (it sends keys with an ESC prefix).
    QApplication::setStyle(QStringLiteral("Windows"));
    ASSERT_TRUE(QApplication::style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation));
    launch();
    TerminalWindow* window = activeTerminalWindow();
    NativeTerminalView* view = delegate_->activeTerminalController()->terminalView();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view; }));

    // Through the window, as the platform delivers it, so the shortcut system sees it too.
    QTest::keyPress(window->windowHandle(), Qt::Key_Alt);
    QTest::keyRelease(window->windowHandle(), Qt::Key_Alt);
    QTest::qWait(100);
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(window->menuBar()->activeAction(), nullptr);
}

} // namespace
