// Starts the real application with -e and --working-directory; the program it runs reports
// where it started and what it was given in a file.
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LaunchOptionsXvfbTest, RunsTheCommandInTheWorkingDirectoryWithThisTerminalsVariables)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(QDir(scratch.path()).mkpath(QStringLiteral("project dir")));
    const QString directory = scratch.path() + QStringLiteral("/project dir");
    const QString report = scratch.path() + QStringLiteral("/report");

    QProcess application;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // As if started from inside tmux in another terminal.
    environment.insert(QStringLiteral("TERM"), QStringLiteral("tmux-256color"));
    environment.insert(QStringLiteral("TMUX"), QStringLiteral("/tmp/tmux-1000/default,1,0"));
    environment.insert(QStringLiteral("KITTY_WINDOW_ID"), QStringLiteral("1"));
    application.setProcessEnvironment(environment);
    // "sh" is found on PATH; its own -c is no option of the application's.
    application.start(QStringLiteral(QUILLNEST_EXECUTABLE),
        {QStringLiteral("--working-directory"), directory, QStringLiteral("-e"),
            QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral(
                "{ pwd; echo \"$TERM $COLORTERM [$TMUX$KITTY_WINDOW_ID] $1\"; } > \"$0\""),
            report, QStringLiteral("last argument")});
    ASSERT_TRUE(application.waitForStarted());

    const auto reportText = [&report] {
        QFile file(report);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return reportText().count(u'\n') >= 2; }, 20000));
    EXPECT_EQ(
        reportText(), directory + QStringLiteral("\nxterm-256color truecolor [] last argument\n"));

    // The tab stays open after the command ends, showing how it ended.
    EXPECT_FALSE(application.waitForFinished(500));
    application.terminate();
    EXPECT_TRUE(application.waitForFinished(10000));
}

} // namespace
