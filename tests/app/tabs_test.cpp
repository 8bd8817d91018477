#include "app_fixture.h"

#include "app/terminal_window.h"
#include "editing/native_terminal_view.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>
#include <QUuid>

namespace {

using TabsTest = AppFixture;

QString readWhenWritten(const QString& path)
{
    QString text;
    waitUntil([&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        text = QString::fromUtf8(file.readAll()).trimmed();
        return !text.isEmpty();
    });
    return text;
}

TEST_F(TabsTest, NewTabStartsInTheActiveTabsDirectoryWhenAskedTo)
{
    AppSettings settings = store_->settings();
    settings.newSessionDirectoryMode = QString::fromLatin1(kUseActiveDirectoryMode);
    store_->setSettings(settings);
    launch();
    TerminalWindowViewController* first = delegate_->windowControllers().front();
    first->terminalView()->sendBytes("cd /tmp\r");
    ASSERT_TRUE(
        waitUntil([&] { return first->currentWorkingDirectoryPath() == QStringLiteral("/tmp"); }));

    trigger(MenuCommand::NewTab);

    ASSERT_EQ(delegate_->windowControllers().size(), 2u);
    TerminalWindowViewController* second = delegate_->windowControllers().back();
    EXPECT_EQ(second->window(), first->window());
    EXPECT_TRUE(activeTerminalWindow()->tabBarVisible());
    ASSERT_TRUE(waitForPrompt(second));
    const QString written = home_.path() + QStringLiteral("/pwd.txt");
    second->terminalView()->sendBytes(QStringLiteral("pwd > %1\r").arg(written).toUtf8());
    EXPECT_EQ(readWhenWritten(written), QStringLiteral("/tmp"));
}

TEST_F(TabsTest, NewWindowShowsOnItsOwnThenJoinsTheCommonGroup)
{
    launch();
    TerminalWindow* first = activeTerminalWindow();

    trigger(MenuCommand::NewWindow);

    const QList<TerminalWindow*> windows = delegate_->terminalWindows();
    ASSERT_EQ(windows.size(), 2);
    TerminalWindow* second = windows.back();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->tabCount(), 1);
    EXPECT_EQ(second->tabbingMode(), TabbingMode::Disallowed);
    EXPECT_TRUE(second->tabbingIdentifier().startsWith(QStringLiteral("Detached-")));
    EXPECT_EQ(second->tabbingIdentifier().size(), 45);
    const QString uuid = second->tabbingIdentifier().mid(9);
    EXPECT_EQ(uuid, uuid.toUpper());
    EXPECT_FALSE(QUuid::fromString(uuid).isNull());

    EXPECT_TRUE(waitUntil([&] { return second->tabbingMode() == TabbingMode::Preferred; }));
    EXPECT_EQ(second->tabbingIdentifier(), QStringLiteral("HarrowmereGroup"));

    ASSERT_TRUE(waitUntilActive(second));
    trigger(MenuCommand::NewTab);
    EXPECT_EQ(second->tabCount(), 2);
    EXPECT_EQ(first->tabCount(), 1);
    EXPECT_EQ(delegate_->windowControllers().size(), 3u);
}

TEST_F(TabsTest, SelectTabByNumberWithThreeAndTwelveTabs)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    trigger(MenuCommand::NewTab);
    trigger(MenuCommand::NewTab);
    ASSERT_EQ(window->tabCount(), 3);
    const struct {
        MenuCommand command;
        int expected;
    } threeTabs[] = {{MenuCommand::SelectTab5, 2}, {MenuCommand::SelectTab2, 1},
        {MenuCommand::SelectLastTab, 2}, {MenuCommand::SelectTab1, 0}};
    for (const auto& step : threeTabs) {
        SCOPED_TRACE(static_cast<int>(step.command));
        trigger(step.command);
        EXPECT_EQ(window->currentTabIndex(), step.expected);
    }

    while (window->tabCount() < 12) {
        trigger(MenuCommand::NewTab);
    }
    trigger(MenuCommand::SelectLastTab);
    EXPECT_EQ(window->currentTabIndex(), 11);
    trigger(MenuCommand::SelectTab8);
    EXPECT_EQ(window->currentTabIndex(), 7);
    EXPECT_EQ(delegate_->activeTerminalController(), window->tab(7));
}

TEST_F(TabsTest, ClosingATabRemovesExactlyItsEntryAndEndsItsShell)
{
    launch();
    trigger(MenuCommand::NewTab);
    trigger(MenuCommand::NewTab);
    const std::vector<TerminalWindowViewController*> before = delegate_->windowControllers();
    ASSERT_EQ(before.size(), 3u);
    TerminalWindow* window = activeTerminalWindow();
    window->selectTab(window->tabs().indexOf(before[1]));
    ASSERT_TRUE(waitForPrompt(before[1]));
    const int shell = shellProcessId(before[1]);
    ASSERT_GT(shell, 0);
    ASSERT_FALSE(processEnded(shell));

    QPointer<TerminalWindowViewController> closing = before[1];

    trigger(MenuCommand::CloseTab);

    EXPECT_EQ(delegate_->windowControllers(), (std::vector{before[0], before[2]}));
    EXPECT_EQ(window->tabCount(), 2);
    runDeferredDeletes();
    EXPECT_EQ(closing, nullptr);
    EXPECT_TRUE(waitUntil([&] { return processEnded(shell); }));
}

TEST_F(TabsTest, WithoutAnActiveWindowCloseTabDoesNothingAndNewTabOpensAWindow)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    trigger(MenuCommand::CloseTab);
    EXPECT_EQ(window->tabCount(), 1);
    EXPECT_EQ(delegate_->windowControllers().size(), 1u);

    trigger(MenuCommand::NewTab);
    EXPECT_EQ(window->tabCount(), 1);
    ASSERT_EQ(delegate_->terminalWindows().size(), 2);
    EXPECT_EQ(delegate_->terminalWindows().back()->tabbingIdentifier(),
        QStringLiteral("HarrowmereGroup"));
    EXPECT_EQ(delegate_->windowControllers().size(), 2u);
}

TEST_F(TabsTest, ZoomChangesTheFontOfAllTheWindowsTabsWithoutSavingIt)
{
    launch();
    trigger(MenuCommand::NewTab);
    ASSERT_EQ(delegate_->windowControllers().size(), 2u);
    TerminalWindowViewController* first = delegate_->windowControllers().front();
    TerminalWindowViewController* second = delegate_->windowControllers().back();
    // The tab's shell starts once the tab is laid out, so its size is its own by the prompt.
    ASSERT_TRUE(waitForPrompt(second));
    const double saved = store_->settings().fontSize;
    const auto press = [&](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QCoreApplication::sendEvent(second->terminalView(), &event);
    };
    const int columnsBefore = second->terminalView()->columns();

    press(Qt::Key_Equal);
    press(Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(first->terminalView()->terminalFont().pointSizeF(), saved + 2);
    EXPECT_DOUBLE_EQ(second->terminalView()->terminalFont().pointSizeF(), saved + 2);
    EXPECT_LT(second->terminalView()->columns(), columnsBefore);
    EXPECT_TRUE(waitUntil([&] {
        return second->windowTitleText().contains(
            QStringLiteral("x%1)").arg(second->terminalView()->rows()));
    }));

    trigger(MenuCommand::NewTab);
    TerminalWindowViewController* third = delegate_->windowControllers().back();
    EXPECT_DOUBLE_EQ(third->terminalView()->terminalFont().pointSizeF(), saved + 2);

    press(Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(first->terminalView()->terminalFont().pointSizeF(), saved + 1);
    press(Qt::Key_0);
    EXPECT_DOUBLE_EQ(third->terminalView()->terminalFont().pointSizeF(), saved);
    // A tab behind the current one takes the window's size once the resize has settled.
    EXPECT_TRUE(waitUntil([&] { return second->terminalView()->columns() == columnsBefore; }))
        << second->terminalView()->columns() << " columns, not " << columnsBefore;
    EXPECT_DOUBLE_EQ(SettingsStore(store_->fileName()).settings().fontSize, saved);
}

} // namespace

TEST_F(TabsTest, TheTabBarThatANewTabBringsResizesTheTabsBehindItToo)
{
    launch();
    TerminalWindowViewController* first = delegate_->windowControllers().front();
    ASSERT_TRUE(waitForPrompt(first));
    const int rowsWithoutTabBar = first->terminalView()->rows();

    trigger(MenuCommand::NewTab);

    TerminalWindowViewController* second = delegate_->windowControllers().back();
    ASSERT_TRUE(waitForPrompt(second));
    EXPECT_LT(second->terminalView()->rows(), rowsWithoutTabBar);
    EXPECT_TRUE(waitUntil(
        [&] { return first->terminalView()->rows() == second->terminalView()->rows(); }, 2000))
        << "the first tab still has " << first->terminalView()->rows() << " rows";
    EXPECT_TRUE(first->windowTitleText().contains(
        QStringLiteral("x%1)").arg(second->terminalView()->rows())))
        << first->windowTitleText().toStdString();
}

TEST_F(TabsTest, ATabBehindTheCurrentOneTakesTheWindowsNewSize)
{
    launch();
    TerminalWindowViewController* first = delegate_->windowControllers().front();
    ASSERT_TRUE(waitForPrompt(first));
    trigger(MenuCommand::NewTab);
    TerminalWindowViewController* second = delegate_->windowControllers().back();
    ASSERT_TRUE(waitForPrompt(second));
    ASSERT_EQ(delegate_->terminalWindows().size(), 1);
    TerminalWindow* window = delegate_->terminalWindows().front();
    const int columnsBefore = second->terminalView()->columns();

    window->resize(window->size() + QSize(240, 120));

    ASSERT_TRUE(waitUntil([&] { return second->terminalView()->columns() > columnsBefore; }, 3000));
    EXPECT_TRUE(waitUntil(
        [&] {
            return first->terminalView()->columns() == second->terminalView()->columns() &&
                first->terminalView()->rows() == second->terminalView()->rows();
        },
        2000))
        << "the hidden tab has " << first->terminalView()->columns() << "x"
        << first->terminalView()->rows();
    EXPECT_TRUE(first->windowTitleText().contains(QStringLiteral("(%1x%2)")
                                                      .arg(second->terminalView()->columns())
                                                      .arg(second->terminalView()->rows())))
        << first->windowTitleText().toStdString();
}

TEST_F(TabsTest, CrowdedTabsStillShowWhereTitlesDifferFirst)
{
    // A title is the folder, then the size every tab shares: squeezed, a tab keeps the folder.
    // Fourteen tabs leave each too little room for "t10 (95x30)" on the default window.
    launch();
    TerminalWindow* window = activeTerminalWindow();
    while (window->tabCount() < 14) {
        trigger(MenuCommand::NewTab);
    }
    for (int index = 0; index < window->tabCount(); ++index) {
        const QString folder = QStringLiteral("t%1").arg(index + 1);
        ASSERT_TRUE(QDir(home_.path()).mkpath(folder));
        TerminalWindowViewController* tab = window->tab(index);
        ASSERT_TRUE(waitForPrompt(tab));
        tab->terminalView()->sendBytes(QStringLiteral("cd %1\r").arg(folder).toUtf8());
        ASSERT_TRUE(waitUntil([&] { return tab->windowTitleText().startsWith(folder + " "); }))
            << tab->windowTitleText().toStdString();
    }
    trigger(MenuCommand::SelectTab1);
    QTabBar* bar = window->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    const QImage shown = bar->grab().toImage();
    const QRect tenth = bar->tabRect(9);
    const QRect eleventh(bar->tabRect(10).topLeft(), tenth.size());
    EXPECT_NE(shown.copy(tenth), shown.copy(eleventh));
}
