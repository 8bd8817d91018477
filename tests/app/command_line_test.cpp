/*
 * Checks parseCommandLine() directly, without starting the program. The fixture builds a small
 * directory tree and passes its root as the starting directory, so relative paths resolve there
 * and not in the test's own working directory. A result carries an action: the options are checked
 * for Launch, and the text for Print and Fail.
 */
#include "app/command_line.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// GoogleTest makes a new fixture for each test, so each has its own tree, which QTemporaryDir
// removes afterwards.
class CommandLineTest : public ::testing::Test {
protected:
    CommandLineTest()
    {
        // A directory called "-e" lets a test show that the word after --working-directory is
        // taken as its value even when it looks like an option. mkpath also creates "src" on the
        // way.
        QDir(root_.path()).mkpath(QStringLiteral("src/-e"));
        QFile script(root_.path() + QStringLiteral("/src/run.sh"));
        // Opening for writing creates the empty file. It serves both as a program path that exists
        // and as a path that is not a directory.
        script.open(QIODevice::WriteOnly);
    }

    CommandLine parse(QStringList arguments) const
    {
        // The parser expects the program's name first, as in argv, so the tables can leave it out.
        arguments.prepend(QStringLiteral("quillnest"));
        return parseCommandLine(arguments, root_.path());
    }

    QString path(const QString& relative) const { return root_.path() + u'/' + relative; }

    QTemporaryDir root_;
};

TEST_F(CommandLineTest, LaunchOptions)
{
    // Directories are written relative to the fixture's root and made absolute in the comparison
    // below. "src/" is expected as "src", so the trailing slash must be dropped.
    const struct {
        QStringList arguments;
        QStringList command;
        std::optional<QString> workingDirectory;
    } cases[] = {
        {{}, {}, std::nullopt},
        {{"-e", "htop"}, {"htop"}, std::nullopt},
        {{"--", "htop"}, {"htop"}, std::nullopt},
        // Every word after -e is the command's, options included.
        {{"-e", "vim", "-e", "--help", "--working-directory", "x"},
            {"vim", "-e", "--help", "--working-directory", "x"}, std::nullopt},
        {{"--", "ls", "--", "-l"}, {"ls", "--", "-l"}, std::nullopt},
        {{"-e", "echo hi"}, {"echo hi"}, std::nullopt},
        {{"--working-directory", "src"}, {}, "src"},
        {{"--working-directory=src/", "-e", "top"}, {"top"}, "src"},
        {{"--working-directory", "src/-e"}, {}, "src/-e"},
        // A relative program path that exists is found from where quillnest was started.
        {{"-e", "src/run.sh", "a"}, {"src/run.sh", "a"}, std::nullopt},
        {{"-e", "./missing/run.sh"}, {"./missing/run.sh"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine result = parse(c.arguments);
        ASSERT_EQ(result.action, Action::Launch) << result.text.toStdString();
        QStringList expectedCommand = c.command;
        // Only the program path that exists is expected in absolute form; "./missing/run.sh" and
        // bare names such as "htop" stay as typed. value(0) returns a default string for an empty
        // list, so cases without a command pass through unchanged.
        if (expectedCommand.value(0) == u"src/run.sh") {
            expectedCommand[0] = path(QStringLiteral("src/run.sh"));
        }
        EXPECT_EQ(result.options.command, expectedCommand);
        EXPECT_EQ(result.options.workingDirectory,
            c.workingDirectory ? std::optional(path(*c.workingDirectory)) : std::nullopt);
    }
}

TEST_F(CommandLineTest, TitleOption)
{
    // An absent title is nullopt. In the fourth case the first "-e" is used up as the value of -T,
    // so the second one starts the command.
    const struct {
        QStringList arguments;
        std::optional<QString> title;
        QStringList command;
    } cases[] = {
        {{"-T", "Build"}, "Build", {}},
        {{"--title", "Build log", "-e", "make"}, "Build log", {"make"}},
        {{"--title=x"}, "x", {}},
        // A title "-e" is a title, and a -T after -e is the command's.
        {{"-T", "-e", "-e", "top"}, "-e", {"top"}},
        {{"-e", "xterm", "-T", "inner"}, std::nullopt, {"xterm", "-T", "inner"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine result = parse(c.arguments);
        ASSERT_EQ(result.action, Action::Launch) << result.text.toStdString();
        EXPECT_EQ(result.options.title, c.title);
        EXPECT_EQ(result.options.command, c.command);
    }
    // As the last word, -T has no value to take, so parsing fails.
    EXPECT_EQ(parse({"-T"}).action, Action::Fail);
}

TEST_F(CommandLineTest, AbsoluteWorkingDirectoryIsKept)
{
    // An absolute path must not have the starting directory put in front of it again.
    const CommandLine result = parse({"--working-directory", path("src")});
    EXPECT_EQ(result.options.workingDirectory, path("src"));
}

TEST_F(CommandLineTest, HelpAndVersionArePrinted)
{
    // The last case shows that help is still printed when a valid option comes before it.
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"-h"},
             QStringList{"--working-directory", "src", "-h"}}) {
        const CommandLine result = parse(arguments);
        EXPECT_EQ(result.action, Action::Print);
        EXPECT_TRUE(result.text.startsWith("Usage: quillnest")) << result.text.toStdString();
        EXPECT_TRUE(result.text.contains("--working-directory DIR"));
    }
    for (const QStringList& arguments : {QStringList{"--version"}, QStringList{"-v"}}) {
        const CommandLine result = parse(arguments);
        EXPECT_EQ(result.action, Action::Print);
        EXPECT_EQ(result.text, QStringLiteral("quillnest " QUILLNEST_VERSION "\n"));
    }
    // After -e, --help is the command's.
    EXPECT_EQ(parse({"-e", "git", "--help"}).action, Action::Launch);
}

TEST_F(CommandLineTest, MistakesFailWithAMessage)
{
    // An unknown option is quoted without its dashes, so "--bogus" is reported as 'bogus', while a
    // missing command or value quotes the option as typed. A path that exists but is a plain file
    // gets the same message as one that does not exist.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "Unknown option 'bogus'."},
        {{"-x"}, "Unknown option 'x'."},
        {{"stray"}, "Unexpected argument 'stray'."},
        {{"-e"}, "'-e' needs a command to run."},
        {{"--"}, "'--' needs a command to run."},
        {{"-e", ""}, "'-e' needs a command to run."},
        {{"--working-directory"}, "Missing value after '--working-directory'."},
        {{"--working-directory", "nowhere"}, "Not a directory: 'nowhere'."},
        {{"--working-directory", "src/run.sh"}, "Not a directory: 'src/run.sh'."},
        {{"--working-directory="}, "Not a directory: ''."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine result = parse(c.arguments);
        EXPECT_EQ(result.action, Action::Fail);
        EXPECT_EQ(result.text, QString::fromUtf8(c.message));
    }
}

} // namespace
