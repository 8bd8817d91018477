/*
 * Checks that a shell is set up to load its integration scripts without losing what the user had
 * set, first on plain lists and then with real shells. loadShellIntegration changes a ShellCommand
 * and its environment entries in place, and findShellIntegrationDirectory supplies the script
 * directory. The parameterised test writes start-up files into a temporary home, starts bash, zsh
 * or fish in a HostedTerminalView, types commands and reads the prompt and command marks from the
 * view's lines. It needs the shells at the paths listed at the end and waits for them with time
 * limits.
 */
#include "session/shell_integration.h"

#include "hosted/hosted_terminal_view.h"
#include "qt_printers.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString integrationDirectory()
{
    return findShellIntegrationDirectory(QStringLiteral("/nonexistent/bin")).value_or(QString());
}

TEST(ShellIntegrationTest, EachShellIsPointedAtTheScriptsAndKeepsWhatItInherited)
{
    const QString dir = QStringLiteral("/opt/q/shell-integration");
    const struct {
        const char* shell;
        QStringList inherited;
        QStringList expectedArguments;
        QStringList expectedAdded;
    } cases[] = {
        {"/bin/bash", {}, {"--posix", "-l"}, {"ENV=" + dir + "/bash/inject.bash"}},
        {"/usr/bin/bash", {"ENV=/home/u/.shinit"}, {"--posix", "-l"},
            {"QUILLNEST_BASH_ENV=/home/u/.shinit", "ENV=" + dir + "/bash/inject.bash"}},
        // A bash asked to stay in POSIX mode is left alone.
        {"/bin/bash", {"POSIXLY_CORRECT=1"}, {"-l"}, {}},
        {"/usr/bin/zsh", {}, {"-l"}, {"ZDOTDIR=" + dir + "/zsh"}},
        {"/usr/bin/zsh", {"ZDOTDIR=/home/u/.config/zsh"}, {"-l"},
            {"QUILLNEST_ZSH_ZDOTDIR=/home/u/.config/zsh", "ZDOTDIR=" + dir + "/zsh"}},
        {"/usr/bin/fish", {}, {"-l"}, {"XDG_DATA_DIRS=" + dir + ":/usr/local/share:/usr/share"}},
        {"/usr/bin/fish", {"XDG_DATA_DIRS=/usr/share:/var/lib/flatpak/exports/share"}, {"-l"},
            {"QUILLNEST_FISH_XDG_DATA_DIRS=/usr/share:/var/lib/flatpak/exports/share",
                "XDG_DATA_DIRS=" + dir + ":/usr/share:/var/lib/flatpak/exports/share"}},
        {"/bin/sh", {}, {"-l"}, {}},
        {"/usr/bin/bash-static-not-bash", {}, {"-l"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell + (" " + c.inherited.join(' ')).toStdString());
        ShellCommand shell{c.shell, {"-l"}};
        QStringList environment = QStringList{"HOME=/home/u"} + c.inherited;
        loadShellIntegration(shell, environment, dir);
        EXPECT_EQ(shell.arguments, c.expectedArguments);
        QStringList expected = QStringList{"HOME=/home/u"} + c.inherited;
        // Applying the additions with upsert gives the order as well as the values. For an
        // inherited ENV, QUILLNEST_BASH_ENV is appended first, then the old ENV entry is removed
        // and the new one goes last, so the saved copy stands before the replacement.
        for (const QString& entry : c.expectedAdded) {
            upsert(expected, entry.section('=', 0, 0), entry.section('=', 1));
        }
        EXPECT_EQ(environment, expected);
    }
}

TEST(ShellIntegrationTest, TheSwitchTurnsItOffOnlyWhenItSaysSo)
{
    // The value is compared without regard to case or surrounding blanks, so " No " and FALSE turn
    // it off. An empty value counts as on, and only an absent variable gives the default.
    const struct {
        std::optional<const char*> value;
        bool wanted;
    } cases[] = {{std::nullopt, kShellIntegrationByDefault}, {"1", true}, {"on", true}, {"", true},
        {"0", false}, {"off", false}, {" No ", false}, {"FALSE", false}};
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        if (c.value) {
            environment.insert(kShellIntegrationVariable, *c.value);
        }
        EXPECT_EQ(shellIntegrationWanted(environment), c.wanted) << c.value.value_or("unset");
    }
}

TEST(ShellIntegrationTest, TheInstalledScriptsBesideTheApplicationComeFirst)
{
    QTemporaryDir prefix;
    const QString installed = prefix.path() + "/share/quillnest/shell-integration";
    ASSERT_TRUE(QDir().mkpath(installed));
    ASSERT_TRUE(QDir().mkpath(prefix.path() + "/bin"));
    // The directory exists but is still empty, so the search has to pass it over; another
    // directory may be found, hence only inequality is checked. An empty quillnest.bash is then
    // enough for it to be chosen.
    EXPECT_NE(findShellIntegrationDirectory(prefix.path() + "/bin"), installed)
        << "a directory without the scripts is not taken";
    QFile script(installed + "/quillnest.bash");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.close();
    EXPECT_EQ(findShellIntegrationDirectory(prefix.path() + "/bin"), installed);

    // A build that was not installed finds the scripts in its source tree.
    const QString fromSource = integrationDirectory();
    EXPECT_TRUE(fromSource.endsWith("/data/shell-integration")) << fromSource.toStdString();
    for (const char* file :
        {"quillnest.bash", "quillnest.zsh", "quillnest.fish", "bash/inject.bash", "zsh/.zshenv",
            "fish/vendor_conf.d/quillnest-shell-integration.fish"}) {
        EXPECT_TRUE(QFile::exists(fromSource + '/' + file)) << file;
    }
}

// A real shell started as the application starts it, with the integration loaded, in a home
// whose start-up files set the prompt, leave a trace and may source the script a second time.
// "@HOME@" in any text stands for the home directory and "@SCRIPTS@" for the scripts'.
struct RealShell {
    const char* name;
    QString program;
    QStringList arguments;
    /// Start-up files: path below the home, contents.
    std::vector<std::pair<QString, QString>> files;
    /// The prompt's text as the user's files set it.
    QString prompt;
    /// A command that prints the variables the injection borrowed, as the user had them.
    QString printBorrowed;
    QString borrowedAsInherited;
    QStringList inherited = {};
};

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// RealShell; otherwise a failing case would be shown as raw bytes.
void PrintTo(const RealShell& shell, std::ostream* out) { *out << shell.name; }

QString lineText(const HostedTerminalView& view, int64_t line)
{
    const std::optional<term::LineView> l = view.lineAt(line);
    return l ? QString::fromStdString(l->text(0, l->usedLength())) : QString();
}

class RealShellIntegrationTest : public ::testing::TestWithParam<RealShell> {};

TEST_P(RealShellIntegrationTest, MarksEveryPromptAndCommandAndLeavesTheUserStartUpAsItWas)
{
    const RealShell& shell = GetParam();
    QTemporaryDir home;
    const auto expand = [&](QString text) {
        return text.replace("@HOME@", home.path()).replace("@SCRIPTS@", integrationDirectory());
    };
    for (const auto& [path, contents] : shell.files) {
        QDir().mkpath(QFileInfo(home.path() + '/' + path).path());
        QFile file(home.path() + '/' + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(expand(contents).toUtf8());
    }
    ShellCommand command{shell.program, shell.arguments};
    QStringList environment = QStringList{"TERM=xterm-256color", "LANG=C.UTF-8",
        "PATH=/usr/bin:/bin", "HOME=" + home.path(), "XDG_CONFIG_HOME=" + home.path() + "/.config",
        "XDG_DATA_HOME=" + home.path() + "/.local/share", "HISTFILE=/dev/null"};
    for (const QString& entry : shell.inherited) {
        environment << expand(entry);
    }
    QStringList inheritedEnvironment = environment;
    loadShellIntegration(command, environment, integrationDirectory());
    // Three of the cases source the script from their own start-up files, so marks could appear
    // without the injection. This makes sure that the injection did change something.
    ASSERT_NE(environment, inheritedEnvironment);

    HostedTerminalView view;
    view.resize(800, 400);
    ASSERT_TRUE(view.startProcess(command.shellPath, command.arguments, environment, home.path()));

    // At the prompt: the prompt is the user's, the input mark right after it.
    const auto atPrompt = [&] {
        // Holds only while the cursor rests exactly at the input mark. The view may have no such
        // line yet, so the line is tested before use.
        const std::optional<term::LineView> line = view.lineAt(view.cursorLine());
        return line && line->promptMarks().hasInputStart() &&
            line->promptMarks().inputColumn == view.cursorPosition().column &&
            lineText(view, view.cursorLine()).endsWith(shell.prompt);
    };
    ASSERT_TRUE(waitUntil(atPrompt, 10000)) << lineText(view, view.cursorLine()).toStdString();
    const term::PromptMarks prompt = view.lineAt(view.cursorLine())->promptMarks();
    EXPECT_TRUE(prompt.hasPromptStart());
    // The column counts from zero, so for "login$ " with its seven characters the mark belongs in
    // column 7, which also means that the prompt begins at the left edge.
    EXPECT_EQ(prompt.inputColumn, shell.prompt.size()) << "the mark is at the prompt's end";

    const auto runs = [&](const QString& commandLine, const QString& output) {
        // Remembered before anything is sent. The old prompt satisfies atPrompt until the shell
        // reacts, so the cursor must also have moved below this line before the command counts as
        // finished.
        const int64_t from = view.cursorLine();
        view.sendBytes((commandLine + "\r").toUtf8());
        return waitUntil(
            [&] {
                if (!atPrompt() || view.cursorLine() <= from) {
                    return false;
                }
                // Only lines between the typed command and the new prompt are searched, and a
                // whole line must equal the output, so the echoed command cannot match. If the
                // line never appears, the wait runs out and the result is false; empty output
                // needs just the new prompt.
                for (int64_t line = from + 1; line < view.cursorLine(); ++line) {
                    if (lineText(view, line) == output) {
                        return true;
                    }
                }
                return output.isEmpty();
            },
            10000);
    };
    ASSERT_TRUE(runs("echo \"read:$STARTUP_READ\"", "read:yes")) << "the user's files were read";
    ASSERT_TRUE(runs(shell.printBorrowed, expand(shell.borrowedAsInherited)))
        << "what the injection borrowed is back as the user had it";

    // The command's start and end are marked, with its exit status.
    const int64_t commandLine = view.cursorLine();
    ASSERT_TRUE(runs("false", ""));
    EXPECT_TRUE(view.lineAt(commandLine + 1)->promptMarks().hasCommandStart() ||
        view.lineAt(commandLine)->promptMarks().hasCommandStart());
    std::optional<int> status;
    // The last end mark found wins, so one left on the first line by an earlier command is
    // overwritten. If there is none, status stays empty and the comparison with 1, the exit status
    // of false, fails.
    for (int64_t line = commandLine; line <= view.cursorLine(); ++line) {
        if (view.lineAt(line)->promptMarks().hasCommandEnd()) {
            status = view.lineAt(line)->promptMarks().exitStatus();
        }
    }
    EXPECT_EQ(status, 1);
    view.terminateProcess();
}

// In bash and zsh, ${NAME-word} prints word only when the variable is unset, which is how those
// cases see that a helper variable is gone. bash_interactive also turns the line breaks in
// PROMPT_COMMAND into semicolons so that its value fits on one line; there the user's command must
// stand between the start and end functions, each present once although .bashrc sources the script
// again. In zsh's PS1, %% stands for a single percent sign. The names double as test names, so
// they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shells, RealShellIntegrationTest,
    ::testing::Values(RealShell{"bash_login", "/usr/bin/bash", {"-l"},
                          {{".profile", "STARTUP_READ=yes\nPS1='login$ '\n"},
                              {".bashrc", "echo the login shell must not read .bashrc\n"}},
                          "login$ ", "echo \"env:${ENV-unset}:${QUILLNEST_BASH_ENV-gone}\"",
                          "env:/home/u/.shinit:gone", {"ENV=/home/u/.shinit"}},
        RealShell{"bash_interactive", "/usr/bin/bash", {},
            {{".bashrc",
                "STARTUP_READ=yes\nPS1='rc$ '\nPROMPT_COMMAND='last=$?'\n"
                ". @SCRIPTS@/quillnest.bash\n"}},
            "rc$ ", "echo \"env:${ENV-unset} pc:${PROMPT_COMMAND//$'\\n'/;}\"",
            "env:unset pc:__quillnest_prompt_start;last=$?;__quillnest_prompt_end"},
        RealShell{"zsh", "/usr/bin/zsh", {"-l"},
            {{"zdot/.zshenv", "STARTUP_READ=yes\n"},
                {"zdot/.zshrc", "PS1='z%% '\nsource @SCRIPTS@/quillnest.zsh\n"}},
            "z% ", "echo \"zdotdir:$ZDOTDIR:${QUILLNEST_ZSH_ZDOTDIR-gone}\"",
            "zdotdir:@HOME@/zdot:gone", {"ZDOTDIR=@HOME@/zdot"}},
        RealShell{"fish", "/usr/bin/fish", {"-l"},
            {{".config/fish/config.fish",
                "set -g STARTUP_READ yes\nfunction fish_prompt; printf 'f> '; end\n"
                "function fish_greeting; end\nsource @SCRIPTS@/quillnest.fish\n"}},
            "f> ",
            "echo \"xdg:$XDG_DATA_DIRS:\"(set -q QUILLNEST_FISH_XDG_DATA_DIRS; or echo gone)",
            "xdg:/usr/share:gone", {"XDG_DATA_DIRS=/usr/share"}}),
    [](const ::testing::TestParamInfo<RealShell>& info) { return std::string(info.param.name); });

} // namespace
