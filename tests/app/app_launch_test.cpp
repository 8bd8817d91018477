/*
 * Checks what the first window looks like at start and that closing the last one ends the
 * application. Both tests go through AppFixture's launch(). The first then inspects the window,
 * its menu bar and its shell's directory, while the second needs a running event loop, because
 * only that can show the application quitting.
 */
#include "app_fixture.h"

#include "app/main_menu.h"
#include "app/terminal_window.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

namespace {

using AppLaunchTest = AppFixture;

TEST_F(AppLaunchTest, OpensOneCentredWindowWithTheMainMenuInTheStartDirectory)
{
    // The settings are stored before launch() so that the first shell starts with them. Both the
    // surrounding blanks and the "~" have to be resolved for the directory check at the end to
    // succeed.
    AppSettings settings = store_->settings();
    settings.startupDirectory = QStringLiteral("  ~/projects  ");
    store_->setSettings(settings);
    ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("projects")));

    launch();

    const QList<TerminalWindow*> windows = delegate_->terminalWindows();
    ASSERT_EQ(windows.size(), 1);
    TerminalWindow* window = windows.front();
    EXPECT_EQ(window->tabCount(), 1);
    EXPECT_FALSE(window->tabBarVisible());
    EXPECT_EQ(window->tabbingMode(), TabbingMode::Preferred);
    EXPECT_EQ(window->tabbingIdentifier(), QStringLiteral("HarrowmereGroup"));
    // Within the few pixels of frame the platform adds once the window shows.
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_NEAR(window->frameGeometry().center().x(), centre.x(), 3);
    EXPECT_NEAR(window->frameGeometry().center().y(), centre.y(), 3);

    QStringList menuTitles;
    for (QAction* menu : window->menuBar()->actions()) {
        menuTitles.append(menu->text());
    }
    EXPECT_EQ(menuTitles, (QStringList{"Quillnest", "Shell", "Edit", "View", "Window"}));

    TerminalWindowViewController* tab = delegate_->windowControllers().front();
    EXPECT_TRUE(waitUntil(
        [&] { return tab->currentWorkingDirectoryPath() == home_.path() + "/projects"; }));
    EXPECT_TRUE(
        waitUntil([&] { return window->windowTitle().startsWith(QStringLiteral("projects")); }));
}

TEST_F(AppLaunchTest, ClosingTheLastWindowEndsTheApplication)
{
    launch();
    constexpr int kStillRunning = 1;
    // exec() blocks, so the close is queued to run once the loop has started.
    QTimer::singleShot(0, delegate_.get(), [this] { trigger(MenuCommand::CloseTab); });
    // If closing the tab does not end the loop, this ends it with status 1, so the test fails
    // instead of hanging.
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(kStillRunning); });

    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(delegate_->windowControllers().empty());
    EXPECT_TRUE(delegate_->terminalWindows().isEmpty());
}

} // namespace
