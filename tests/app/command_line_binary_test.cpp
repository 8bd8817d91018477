// Runs the real binary with the options that must not need a display.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// The exit code is -1 when the program did not exit normally, which cannot be mistaken for the 0
// and 2 the tests expect.
struct ProgramRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// With no display at all, and the X platform forced, so opening a window would fail loudly.
ProgramRun runWithoutDisplay(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child starts from a copy of the test's own environment, so a display inherited from the
    // desktop or from a test X server has to be taken out.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUILLNEST_EXECUTABLE), arguments);
    // EXPECT rather than ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_TRUE(process.waitForFinished(20000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLineBinaryTest, HelpAndVersionPrintAndExitWithoutADisplay)
{
    const ProgramRun help = runWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.startsWith(QStringLiteral("Usage: quillnest")))
        << help.output.toStdString();
    // Nothing on standard error also means that Qt did not complain about a display it could not
    // open.
    EXPECT_EQ(help.errors, QString());

    const ProgramRun version = runWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The whole output is compared, including the final newline; the version comes from a
    // build-time macro.
    EXPECT_EQ(version.output, QStringLiteral("quillnest " QUILLNEST_VERSION "\n"));
}

TEST(CommandLineBinaryTest, AMistakeExitsWithStatus2AndAMessageOnStandardError)
{
    // An unknown option, a directory that does not exist and a command option without its command
    // all have to end alike.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--bogus")},
             QStringList{QStringLiteral("--working-directory"), QStringLiteral("/no/such/dir")},
             QStringList{QStringLiteral("-e")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProgramRun run = runWithoutDisplay(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, QString());
        // parseCommandLine's own messages carry neither this prefix nor the pointer to --help, as
        // the expectations in command_line_test.cpp show, so these checks cover what the program
        // adds around them.
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("quillnest: ")))
            << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QStringLiteral("quillnest --help")));
    }
}

} // namespace
