/*
 * Checks how the shell to start and its environment are chosen from the inherited variables, the
 * settings and the installed locales. Tests build a small QProcessEnvironment with environmentOf
 * and pass it to chooseShell or buildShellEnvironment, the latter together with a function that
 * answers for the locales. The resulting list holds NAME=value entries with the inherited ones
 * first, then the terminal, locale and path entries, and the three history variables last, so
 * tests pick parts of it by position. One test changes the process's real environment and puts it
 * back before it ends.
 */
#include "session/locale_availability.h"
#include "session/shell_environment.h"

#include "qt_printers.h"
#include "temp_home.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QProcessEnvironment environmentOf(
    std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables) {
        environment.insert(name, value);
    }
    return environment;
}

// The two answers a system can give about the preferred locale.
bool onlyUSEnglishInstalled(const QString& locale) { return locale == "en_US.UTF-8"; }
bool noLocaleInstalled(const QString&) { return false; }

TEST(ShellEnvironmentTest, ChoosesSHELLAsItIsAndALoginFlagForZshAndBashSuffixes)
{
    // The login shell counts only while SHELL is absent: an empty SHELL is still set and is taken
    // as the path. The flag depends on an exact, case-sensitive ending of the path, so myzsh gets
    // -l, while ZSH, bash-static and a zsh followed by a blank do not.
    const struct {
        std::optional<const char*> shell;
        std::optional<QString> loginShell;
        const char* expectedPath;
        QStringList expectedArguments;
    } cases[] = {
        // Without SHELL, the password database's shell, and failing that the one every system has.
        {std::nullopt, "/usr/bin/zsh", "/usr/bin/zsh", {"-l"}},
        {std::nullopt, "/usr/bin/fish", "/usr/bin/fish", {}},
        {std::nullopt, std::nullopt, "/bin/sh", {}},
        {"/bin/bash", "/usr/bin/fish", "/bin/bash", {"-l"}},
        {"/usr/local/bin/myzsh", std::nullopt, "/usr/local/bin/myzsh", {"-l"}},
        {"/opt/homebrew/bin/fish", std::nullopt, "/opt/homebrew/bin/fish", {}},
        {"/bin/sh", std::nullopt, "/bin/sh", {}},
        {"/bin/ZSH", std::nullopt, "/bin/ZSH", {}},
        {"/bin/zsh ", std::nullopt, "/bin/zsh ", {}},
        {"/bin/bash-static", std::nullopt, "/bin/bash-static", {}},
        {"", "/bin/bash", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shell.value_or("(absent)"));
        const QProcessEnvironment environment =
            c.shell ? environmentOf({{"SHELL", *c.shell}}) : environmentOf({});
        const ShellCommand command = chooseShell(environment, c.loginShell);
        EXPECT_EQ(command.shellPath, c.expectedPath);
        EXPECT_EQ(command.arguments, c.expectedArguments);
    }
}

TEST(ShellEnvironmentTest, EmptyEnvironmentGetsTheDefaultsThenTheHistoryVariables)
{
    TempHome home;
    // home has to exist before the call, because the default history file is expected below its
    // path. The comparison covers the whole list, so it also fixes the order of the entries.
    EXPECT_EQ(buildShellEnvironment(AppSettings(), environmentOf({}), onlyUSEnglishInstalled),
        QStringList({"TERM=xterm-256color", "COLORTERM=truecolor", "LANG=en_US.UTF-8",
            "LC_CTYPE=en_US.UTF-8",
            "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin",
            "HISTFILE=" + home.path() + "/.quillnest", "HISTSIZE=10000", "SAVEHIST=10000"}));
}

TEST(ShellEnvironmentTest, InheritedValuesWinExceptForTheTerminalAndHistoryVariables)
{
    TempHome home;
    const QStringList entries = buildShellEnvironment(AppSettings(),
        environmentOf({{"TERM", "dumb"}, {"COLORTERM", "24bit"}, {"PATH", ""},
            {"LANG", "de_DE.UTF-8"}, {"EDITOR", "vi"}, {"HISTFILE", "/old/history"},
            {"HISTSIZE", "5"}, {"SAVEHIST", "5"}}),
        onlyUSEnglishInstalled);

    // Of the eight inherited variables, PATH, LANG and EDITOR keep their entries; the other five
    // are replaced. With TERM, COLORTERM and LC_CTYPE, then the three history variables, that
    // makes 3 + 3 + 3 = 9. The test stops on another size because the slices below count on these
    // positions.
    ASSERT_EQ(entries.size(), 9);
    // Inherited entries keep their values; only the missing LC_CTYPE default is added.
    EXPECT_TRUE(entries.contains("PATH="));
    EXPECT_TRUE(entries.contains("LANG=de_DE.UTF-8"));
    EXPECT_TRUE(entries.contains("EDITOR=vi"));
    EXPECT_EQ(entries.filter(QRegularExpression("^PATH=")).size(), 1);
    // TERM and COLORTERM describe this terminal, whatever the application inherited.
    EXPECT_EQ(entries.mid(3, 3),
        QStringList({"TERM=xterm-256color", "COLORTERM=truecolor", "LC_CTYPE=en_US.UTF-8"}));
    EXPECT_FALSE(entries.contains("HISTFILE=/old/history"));
    EXPECT_EQ(entries.mid(6),
        QStringList(
            {"HISTFILE=" + home.path() + "/.quillnest", "HISTSIZE=10000", "SAVEHIST=10000"}));
}

TEST(ShellEnvironmentTest, TheLaunchingTerminalsOwnVariablesAreNotPassedOn)
{
    // A shared beginning is not enough: TMUX_PANE is dropped but TMUX_TMPDIR_OF_MINE stays, and
    // STY goes while STYLE stays.
    const struct {
        const char* name;
        bool dropped;
    } cases[] = {
        {"TMUX", true},
        {"TMUX_PANE", true},
        {"STY", true},
        {"WINDOWID", true},
        {"TERM_PROGRAM", true},
        {"TERM_PROGRAM_VERSION", true},
        {"VTE_VERSION", true},
        {"KONSOLE_VERSION", true},
        {"KONSOLE_DBUS_SESSION", true},
        {"KITTY_WINDOW_ID", true},
        {"ALACRITTY_SOCKET", true},
        {"WEZTERM_PANE", true},
        {"GNOME_TERMINAL_SCREEN", true},
        // Names that merely resemble them belong to the user.
        {"TMUX_TMPDIR_OF_MINE", false},
        {"MY_TMUX", false},
        {"KITTY", false},
        {"STYLE", false},
        {"WINDOWPATH", false},
        {"DISPLAY", false},
        {"SSH_AUTH_SOCK", false},
    };
    // Each name is tested twice, by the predicate alone and through the finished environment, so a
    // correct predicate that the builder did not apply would still fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLaunchingTerminalVariable(c.name), c.dropped);
        const QStringList entries =
            buildShellEnvironment(AppSettings(), environmentOf({{c.name, "v"}}), noLocaleInstalled);
        EXPECT_EQ(hasValue(entries, c.name), !c.dropped);
    }
}

// A locale that is not installed would make the C library fall back to ASCII, so a default
// names one the system has; and LC_CTYPE is left out where a set LC_ALL overrides it.
TEST(ShellEnvironmentTest, LocaleDefaultsAreInstalledLocalesAndNeverOverrideInheritedOnes)
{
    const struct {
        const char* what;
        QProcessEnvironment inherited;
        // Answers in place of the real system, so a case can decide whether en_US.UTF-8 exists.
        // When it does not, the defaults name C.UTF-8.
        LocaleAvailability installed;
        QStringList expected;
    } cases[] = {
        {"nothing inherited, en_US there", environmentOf({}), onlyUSEnglishInstalled,
            {"LANG=en_US.UTF-8", "LC_CTYPE=en_US.UTF-8"}},
        {"nothing inherited, en_US missing", environmentOf({}), noLocaleInstalled,
            {"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {"LANG inherited, en_US missing", environmentOf({{"LANG", "C.UTF-8"}}), noLocaleInstalled,
            {"LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {"LC_ALL inherited", environmentOf({{"LC_ALL", "de_DE.UTF-8"}}), onlyUSEnglishInstalled,
            {"LC_ALL=de_DE.UTF-8", "LANG=en_US.UTF-8"}},
        {"LC_ALL and LANG inherited", environmentOf({{"LC_ALL", "C.UTF-8"}, {"LANG", "C"}}),
            noLocaleInstalled, {"LC_ALL=C.UTF-8", "LANG=C"}},
        {"empty LC_ALL overrides nothing", environmentOf({{"LC_ALL", ""}}), noLocaleInstalled,
            {"LC_ALL=", "LANG=C.UTF-8", "LC_CTYPE=C.UTF-8"}},
        {"LANG and LC_CTYPE inherited",
            environmentOf({{"LANG", "fr_FR.UTF-8"}, {"LC_CTYPE", "ja_JP.UTF-8"}}),
            onlyUSEnglishInstalled, {"LANG=fr_FR.UTF-8", "LC_CTYPE=ja_JP.UTF-8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pattern spans the whole name up to the equals sign, so only these three variables
        // are compared and a name like LANGUAGE does not slip in.
        QStringList locales = buildShellEnvironment(AppSettings(), c.inherited, c.installed)
                                  .filter(QRegularExpression("^(LANG|LC_ALL|LC_CTYPE)="));
        QStringList expected = c.expected;
        // The inherited entries come in the map's order; only the defaults have a fixed place.
        locales.sort();
        expected.sort();
        EXPECT_EQ(locales, expected);
    }
}

TEST(ShellEnvironmentTest, LocaleIsInstalledAsksTheCLibrary)
{
    // This asks the real C library, so the machine must provide C.UTF-8; the plain C locale exists
    // in any conforming library.
    EXPECT_TRUE(localeIsInstalled("C.UTF-8"));
    EXPECT_TRUE(localeIsInstalled("C"));
    EXPECT_FALSE(localeIsInstalled("xx_NOWHERE.UTF-8"));
}

TEST(ShellEnvironmentTest, ALongerNameDoesNotCountAsTheVariable)
{
    // LANGUAGE begins with LANG. A check for the prefix without the equals sign would take LANG as
    // already set and leave its default out.
    const QStringList entries = buildShellEnvironment(
        AppSettings(), environmentOf({{"LANGUAGE", "de"}}), noLocaleInstalled);
    EXPECT_TRUE(entries.contains("LANGUAGE=de"));
    EXPECT_TRUE(entries.contains("LANG=C.UTF-8"));
}

TEST(ShellEnvironmentTest, HistorySizeHasALowerBoundOf100)
{
    // Sizes below 100 are raised, so 50 and 1 both give 100, while 100 itself passes unchanged.
    // The last case is the largest signed 64-bit value, which has to be written out in full.
    const struct {
        std::int64_t historySize;
        const char* expected;
    } cases[] = {{10000, "10000"}, {101, "101"}, {100, "100"}, {50, "100"}, {1, "100"},
        {9223372036854775807, "9223372036854775807"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.historySize);
        AppSettings settings;
        settings.historySize = c.historySize;
        const QStringList entries =
            buildShellEnvironment(settings, environmentOf({}), noLocaleInstalled);
        EXPECT_EQ(entries.mid(entries.size() - 2),
            QStringList({QString("HISTSIZE=") + c.expected, QString("SAVEHIST=") + c.expected}));
    }
}

TEST(ShellEnvironmentTest, HistoryFileIsTildeExpandedOnlyForAKnownUser)
{
    TempHome home;
    // A tilde followed by a name stands for that user's home, which for root is taken to be /root.
    // An unknown user leaves the text as it was written.
    const struct {
        const char* historyFile;
        QString expected;
    } cases[] = {
        {"~/.quillnest", home.path() + "/.quillnest"},
        {"~root/.hist", "/root/.hist"},
        {"~no_such_user_q7/.hist", "~no_such_user_q7/.hist"},
        {"/var/tmp/h", "/var/tmp/h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.historyFile);
        AppSettings settings;
        settings.historyFile = c.historyFile;
        EXPECT_TRUE(buildShellEnvironment(settings, environmentOf({}), noLocaleInstalled)
                        .contains("HISTFILE=" + c.expected));
    }
}

TEST(ShellEnvironmentTest, HistoryOffWritesDevNullAndZeroWhateverTheOtherSettingsSay)
{
    AppSettings settings;
    // With persistence off, the file and size below must have no effect, so both are given values
    // that would show up in the result if they were still used.
    settings.persistentHistory = false;
    settings.historyFile = "~/.kept_elsewhere";
    settings.historySize = 50000;
    const QStringList entries = buildShellEnvironment(
        settings, environmentOf({{"HISTFILE", "/old"}, {"SAVEHIST", "9"}}), noLocaleInstalled);
    EXPECT_EQ(entries.mid(entries.size() - 3),
        QStringList({"HISTFILE=/dev/null", "HISTSIZE=0", "SAVEHIST=0"}));
    EXPECT_EQ(entries.filter(QRegularExpression("^HISTFILE=")).size(), 1);
}

TEST(ShellEnvironmentTest, UpsertReplacesEveryEntryOfTheNameAndHasValueTestsTheWholeName)
{
    // FOO appears twice: upsert removes both entries and appends one at the end, keeping the
    // others in order. FOOBAR stays because the whole name must match.
    QStringList entries = {"A=1", "FOO=x", "B=2", "FOO=y", "FOOBAR=z", "EMPTY="};
    EXPECT_TRUE(hasValue(entries, "FOO"));
    EXPECT_TRUE(hasValue(entries, "EMPTY"));
    EXPECT_FALSE(hasValue(entries, "FO"));
    EXPECT_FALSE(hasValue(entries, "foo"));
    EXPECT_FALSE(hasValue(entries, "B=2"));

    upsert(entries, "FOO", "new");
    EXPECT_EQ(entries, QStringList({"A=1", "B=2", "FOOBAR=z", "EMPTY=", "FOO=new"}));
    upsert(entries, "C", "");
    EXPECT_EQ(entries.last(), "C=");
}

TEST(ShellEnvironmentTest, OverloadsReadTheApplicationsOwnEnvironment)
{
    const QByteArray savedShell = qgetenv("SHELL");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so presence is
    // recorded separately; the last line needs it to choose between setting and unsetting.
    const bool hadShell = qEnvironmentVariableIsSet("SHELL");
    qputenv("SHELL", "/usr/bin/fish");
    qputenv("QUILLNEST_TEST_MARKER", "present");

    EXPECT_EQ(chooseShell().shellPath, "/usr/bin/fish");
    EXPECT_TRUE(chooseShell().arguments.isEmpty());
    qunsetenv("SHELL");
    EXPECT_EQ(chooseShell().shellPath, loginShellOfCurrentUser().value_or("/bin/sh"));
    EXPECT_TRUE(buildShellEnvironment(AppSettings()).contains("QUILLNEST_TEST_MARKER=present"));

    qunsetenv("QUILLNEST_TEST_MARKER");
    hadShell ? qputenv("SHELL", savedShell) : qunsetenv("SHELL");
}

} // namespace
