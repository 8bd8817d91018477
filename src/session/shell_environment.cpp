/*
 * Chooses the shell to start and builds the environment it receives, as a list of "NAME=value"
 * entries. The list begins as a copy of the given environment, loses the launching terminal's
 * variables, and then gets values that are either forced or added only when absent. The order
 * matters: removal comes first, and each later step looks at the list as the earlier ones left it.
 * The overloads without an environment parameter supply the real system, while the others take
 * their inputs from the caller.
 */
#include "session/shell_environment.h"

#include "session/locale_availability.h"
#include "settings/path_expansion.h"

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

namespace {

const QString kPreferredLocale = QStringLiteral("en_US.UTF-8");
// Built into the C library, so it is there even where no locale has been generated.
const QString kFallbackLocale = QStringLiteral("C.UTF-8");

constexpr std::int64_t kMinimumHistorySize = 100;

QString entryPrefix(const QString& name) { return name + u'='; }

// An entry without "=" gives index -1, for which left() returns the whole entry as the name.
QString entryName(const QString& entry) { return entry.left(entry.indexOf(u'=')); }

// Variables that tmux, screen and the common terminals set for the programs they run.
const QStringList kLaunchingTerminalNames = {QStringLiteral("TMUX"), QStringLiteral("TMUX_PANE"),
    QStringLiteral("STY"), QStringLiteral("WINDOWID"), QStringLiteral("TERM_PROGRAM"),
    QStringLiteral("TERM_PROGRAM_VERSION"), QStringLiteral("VTE_VERSION")};
// Matched as prefixes, so a name such as KITTY_WINDOW_ID is removed without being listed.
const QStringList kLaunchingTerminalPrefixes = {QStringLiteral("KONSOLE_"),
    QStringLiteral("KITTY_"), QStringLiteral("ALACRITTY_"), QStringLiteral("WEZTERM_"),
    QStringLiteral("GNOME_TERMINAL_")};

} // namespace

ShellCommand chooseShell(
    const QProcessEnvironment& environment, const std::optional<QString>& loginShell)
{
    ShellCommand command;
    if (environment.contains(QStringLiteral("SHELL"))) {
        command.shellPath = environment.value(QStringLiteral("SHELL"));
    } else {
        command.shellPath = loginShell.value_or(QStringLiteral("/bin/sh"));
    }
    // The test is on the end of the path, so /bin/bash and /usr/local/bin/zsh both start as login
    // shells; a path ending otherwise, such as /bin/sh, gets no arguments.
    if (command.shellPath.endsWith(u"zsh") || command.shellPath.endsWith(u"bash")) {
        command.arguments = {QStringLiteral("-l")};
    }
    return command;
}

ShellCommand chooseShell()
{
    return chooseShell(QProcessEnvironment::systemEnvironment(), loginShellOfCurrentUser());
}

std::optional<QString> loginShellOfCurrentUser()
{
    // getpwuid() returns storage that a later call may overwrite, so the shell is copied into a
    // QString before returning and the entry is never freed.
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_shell == nullptr || entry->pw_shell[0] == '\0') {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(entry->pw_shell);
}

bool isLaunchingTerminalVariable(const QString& name)
{
    return kLaunchingTerminalNames.contains(name) ||
        std::any_of(kLaunchingTerminalPrefixes.begin(), kLaunchingTerminalPrefixes.end(),
            [&name](const QString& prefix) { return name.startsWith(prefix); });
}

// The prefix includes "=", so PATH does not match PATH_EXTRA. An entry with an empty value still
// counts as present.
bool hasValue(const QStringList& entries, const QString& name)
{
    const QString prefix = entryPrefix(name);
    return std::any_of(entries.begin(), entries.end(),
        [&prefix](const QString& entry) { return entry.startsWith(prefix); });
}

// Removes every entry of that name before appending, so exactly one remains, at the end of the
// list.
void upsert(QStringList& entries, const QString& name, const QString& value)
{
    const QString prefix = entryPrefix(name);
    entries.removeIf([&prefix](const QString& entry) { return entry.startsWith(prefix); });
    entries.append(prefix + value);
}

QStringList buildShellEnvironment(const AppSettings& settings,
    const QProcessEnvironment& environment, const LocaleAvailability& localeIsAvailable)
{
    QStringList entries = environment.toStringList();
    entries.removeIf(
        [](const QString& entry) { return isLaunchingTerminalVariable(entryName(entry)); });
    upsert(entries, QStringLiteral("TERM"), QStringLiteral("xterm-256color"));
    upsert(entries, QStringLiteral("COLORTERM"), QStringLiteral("truecolor"));
    // Added only when not inherited, in this order: a value the application was given always wins.
    const auto addUnlessInherited = [&entries](const QString& name, const QString& value) {
        if (!hasValue(entries, name)) {
            upsert(entries, name, value);
        }
    };
    const QString defaultLocale =
        localeIsAvailable(kPreferredLocale) ? kPreferredLocale : kFallbackLocale;
    addUnlessInherited(QStringLiteral("LANG"), defaultLocale);
    // A non-empty LC_ALL overrides LC_CTYPE, so adding one would have no effect; an empty LC_ALL
    // counts as unset. LC_CTYPE is added even beside an inherited LANG, and then decides character
    // handling in its place.
    if (environment.value(QStringLiteral("LC_ALL")).isEmpty()) {
        addUnlessInherited(QStringLiteral("LC_CTYPE"), defaultLocale);
    }
    addUnlessInherited(QStringLiteral("PATH"),
        QStringLiteral("/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin"));
    if (settings.persistentHistory) {
        // Raises small sizes to the minimum: a setting of 20 gives 100, while 5000 stays 5000.
        const QString size = QString::number(std::max(settings.historySize, kMinimumHistorySize));
        upsert(entries, QStringLiteral("HISTFILE"), expandTildePath(settings.historyFile));
        upsert(entries, QStringLiteral("HISTSIZE"), size);
        upsert(entries, QStringLiteral("SAVEHIST"), size);
    } else {
        // Written even with history off, because an inherited HISTFILE or size would otherwise
        // reach the shell.
        upsert(entries, QStringLiteral("HISTFILE"), QStringLiteral("/dev/null"));
        upsert(entries, QStringLiteral("HISTSIZE"), QStringLiteral("0"));
        upsert(entries, QStringLiteral("SAVEHIST"), QStringLiteral("0"));
    }
    return entries;
}

QStringList buildShellEnvironment(const AppSettings& settings)
{
    return buildShellEnvironment(
        settings, QProcessEnvironment::systemEnvironment(), localeIsInstalled);
}
