// The view with a real bash on a real pseudo-terminal: typing and echo, the four process events,
// termination and descriptor isolation.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>

#include <cerrno>

#include <optional>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"
#include "wait_until.h"

namespace {

struct ShellView : ::testing::Test {
    HostedTerminalView view;
    void SetUp() override
    {
        view.resize(800, 400);
        view.show();
        ASSERT_TRUE(startTestShell(view)) << visibleText(view).toStdString();
    }
    // Runs a command and returns the first line of output that matches `pattern`.
    QString outputMatching(const QString& command, const QString& pattern)
    {
        typeKeys(view, command);
        const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
        QString found;
        waitUntil([&] {
            const QRegularExpressionMatch match = expression.match(visibleText(view));
            if (match.hasMatch())
                found = match.captured(1);
            return match.hasMatch();
        });
        return found;
    }
};

TEST_F(ShellView, TypedTextReachesTheShellAndItsOutputTheScreen)
{
    typeKeys(view, "echo $((6 * 7))");
    EXPECT_TRUE(waitForText(view, "qn$ echo $((6 * 7))\n42\nqn$"))
        << visibleText(view).toStdString();
}

TEST_F(ShellView, ReportsTitleAndDirectoryFromTheProgram)
{
    QSignalSpy titles(&view, &HostedTerminalView::titleChanged);
    QSignalSpy directories(&view, &HostedTerminalView::currentDirectoryChanged);
    typeKeys(view, R"(printf '\e]2;x\a'; printf '\e]7;file:///tmp/a%%20b\a')");
    ASSERT_TRUE(waitUntil([&] { return titles.count() == 1 && directories.count() == 1; }));
    EXPECT_EQ(titles.at(0).at(0).toString(), "x");
    EXPECT_EQ(directories.at(0).at(0).toString(), "file:///tmp/a%20b");
}

TEST_F(ShellView, ResizingTellsTheReceiverAndTheShell)
{
    QSignalSpy sizes(&view, &HostedTerminalView::sizeChanged);
    const QSizeF cell = view.cellSize();
    const int scrollBar = view.width() - int(view.columns() * cell.width());
    view.resize(int(std::ceil(50 * cell.width())) + scrollBar, int(std::ceil(12 * cell.height())));
    ASSERT_GE(sizes.count(), 1);
    const QList<QVariant> last = sizes.takeLast();
    EXPECT_EQ(last.at(0).toInt(), view.columns());
    EXPECT_EQ(last.at(1).toInt(), view.rows());
    EXPECT_EQ(view.rows(), 12);
    EXPECT_EQ(outputMatching("stty size", R"(^(\d+ \d+)$)"),
        QString("%1 %2").arg(view.rows()).arg(view.columns()));
}

TEST(ViewInAWindow, ASqueezedWindowLeavesTheShellTwentyColumnsAndTwoRows)
{
    // Narrower terminals show nothing of use, and bash 5.2 corrupts its memory when it is resized
    // among widths of a few columns.
    QWidget window;
    auto* view = new HostedTerminalView(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    window.resize(800, 400);
    window.show();
    ASSERT_TRUE(startTestShell(*view)) << visibleText(*view).toStdString();

    window.resize(30, 20);
    winsize size{};
    const auto shellSeesSize = [&](int columns, int rows) {
        return ioctl(view->childFileDescriptor(), TIOCGWINSZ, &size) == 0 &&
            size.ws_col == columns && size.ws_row == rows;
    };
    EXPECT_TRUE(waitUntil([&] { return shellSeesSize(20, 2); }))
        << size.ws_col << " columns, " << size.ws_row << " rows";
    EXPECT_EQ(view->columns(), 20);
}

struct ExitCase {
    const char* name;
    const char* command;
    int expectedCode;
};

TEST(ShellExit, TerminationEventCarriesTheDecodedStatus)
{
    const ExitCase cases[] = {
        {"normal exit", "exit 3", 3},
        {"killed by a signal", "kill -KILL $$", 128 + SIGKILL},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostedTerminalView view;
        ASSERT_TRUE(startTestShell(view));
        QSignalSpy ended(&view, &HostedTerminalView::processTerminated);
        typeKeys(view, c.command);
        ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
        EXPECT_EQ(ended.at(0).at(0).value<std::optional<int>>(), c.expectedCode);
        EXPECT_FALSE(view.isProcessRunning());
        EXPECT_EQ(view.childFileDescriptor(), -1);
    }
}

TEST(ShellExit, EverythingWrittenBeforeTheEndIsShownWhenTheEndIsReported)
{
    HostedTerminalView view;
    view.resize(800, 400);
    QString shownAtEnd;
    QObject::connect(&view, &HostedTerminalView::processTerminated, &view,
        [&] { shownAtEnd = visibleText(view); });
    // Output that outlasts many read bursts, its last line written just before the exit.
    ASSERT_TRUE(view.startProcess("/bin/sh", {"-c", "seq 1 200000; printf 'last line'; exit 4"},
        fixedShellEnvironment(), QDir::tempPath()));
    ASSERT_TRUE(waitUntil([&] { return !view.isProcessRunning(); }, 20000));
    EXPECT_TRUE(shownAtEnd.contains("200000\nlast line")) << shownAtEnd.toStdString();
}

TEST(ViewTerminate, SendsSigtermAndReapsTheChild)
{
    // A child that survives the hang-up of its closed terminal, so only SIGTERM can end it.
    QTemporaryDir directory;
    const QString marker = directory.filePath("signal");
    const QString script = "trap '' HUP; trap 'echo term > " + marker +
        "; exit 7' TERM; echo pid=$$; while :; do sleep 0.02; done";
    HostedTerminalView view;
    ASSERT_TRUE(
        view.startProcess("/bin/sh", {"-c", script}, fixedShellEnvironment(), directory.path()));
    ASSERT_TRUE(waitForText(view, "pid="));
    const pid_t child = visibleText(view).section("pid=", 1).section(u'\n', 0, 0).toInt();
    ASSERT_GT(child, 0);
    QSignalSpy ended(&view, &HostedTerminalView::processTerminated);
    view.terminateProcess();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(ended.at(0).at(0).value<std::optional<int>>(), 7);
    QFile signal(marker);
    ASSERT_TRUE(signal.open(QIODevice::ReadOnly));
    EXPECT_EQ(signal.readAll(), "term\n");
    // A zombie would still answer signal 0.
    EXPECT_EQ(kill(child, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(ShellView, TerminateEndsAnInteractiveShellWithoutLeavingAZombie)
{
    const pid_t shell = outputMatching("echo pid=$$", R"(^pid=(\d+)$)").toInt();
    ASSERT_GT(shell, 0);
    QSignalSpy ended(&view, &HostedTerminalView::processTerminated);
    view.terminateProcess();
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(kill(shell, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

TEST_F(ShellView, ASecondViewsShellHoldsNoDescriptorOfTheFirstTerminal)
{
    const QString firstTerminal = outputMatching("tty", R"(^(/dev/pts/\d+)$)");
    ASSERT_FALSE(firstTerminal.isEmpty());
    HostedTerminalView second;
    second.resize(800, 400);
    ASSERT_TRUE(startTestShell(second));
    typeKeys(second, "ls -l /proc/$$/fd/ | grep -c -e ptmx -e '" + firstTerminal + "$'; echo done");
    ASSERT_TRUE(waitForText(second, "\ndone")) << visibleText(second).toStdString();
    EXPECT_TRUE(visibleText(second).contains("\n0\ndone")) << visibleText(second).toStdString();
}

TEST_F(ShellView, ForegroundDirectoryFollowsTheShell)
{
    typeKeys(view, "cd / && echo moved");
    ASSERT_TRUE(waitForText(view, "\nmoved"));
    EXPECT_EQ(view.foregroundWorkingDirectory(), std::optional<QString>("/"));
}

TEST(ViewLifetime, AReceiverMayDeleteTheViewFromAProcessEvent)
{
    auto* view = new HostedTerminalView;
    const QPointer<HostedTerminalView> alive(view);
    QObject::connect(view, &HostedTerminalView::titleChanged, [view] { delete view; });
    ASSERT_TRUE(view->startProcess(
        "/bin/sh", {"-c", "printf '\\033]2;bye\\007'"}, fixedShellEnvironment(), QDir::tempPath()));
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }));
}

TEST(ViewWithoutProcess, HasNoDescriptorDirectoryOrRunningChild)
{
    HostedTerminalView view;
    EXPECT_EQ(view.childFileDescriptor(), -1);
    EXPECT_EQ(view.foregroundWorkingDirectory(), std::nullopt);
    EXPECT_FALSE(view.isProcessRunning());
}

TEST(ViewStart, AnExecutableThatCannotRunEndsWith127AndASecondStartIsIgnored)
{
    HostedTerminalView view;
    QSignalSpy ended(&view, &HostedTerminalView::processTerminated);
    ASSERT_TRUE(
        view.startProcess("/nonexistent/shell", {}, fixedShellEnvironment(), QDir::tempPath()));
    EXPECT_FALSE(view.startProcess("/bin/bash", {}, fixedShellEnvironment(), QDir::tempPath()));
    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_EQ(ended.at(0).at(0).value<std::optional<int>>(), 127);
}

} // namespace
