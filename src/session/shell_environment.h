#pragma once

#include "settings/app_settings.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// The program, arguments and environment a tab's shell is started with. Each function is pure
// over the environment it is given; the overloads without one read the application's own.

#include <optional>

/// The shell to run and its arguments.
struct ShellCommand {
    /// The SHELL variable exactly as inherited (not trimmed or resolved), else the user's login
    /// shell from the password database, else "/bin/sh".
    QString shellPath;
    /// "-l" (a login shell) for a path ending in "zsh" or "bash", else nothing.
    QStringList arguments;
};

/// `loginShell` is the password database's shell for the user, when it names one.
ShellCommand chooseShell(
    const QProcessEnvironment& environment, const std::optional<QString>& loginShell);
/// The application's environment and the current user's entry in the password database.
ShellCommand chooseShell();

/// The shell the password database names for the current user, if any.
std::optional<QString> loginShellOfCurrentUser();

/// Whether `name` is a variable by which another terminal describes itself to its programs
/// (TMUX, KITTY_WINDOW_ID, VTE_VERSION ...). Such variables describe the terminal the
/// application was started from, not this one, so a shell here never inherits them.
bool isLaunchingTerminalVariable(const QString& name);

/// Answers whether a locale (such as "en_US.UTF-8") is installed.
using LocaleAvailability = std::function<bool(const QString& locale)>;

/// The shell's complete environment as "NAME=VALUE" entries: everything inherited except the
/// launching terminal's own variables, TERM=xterm-256color and COLORTERM=truecolor (always, as
/// they describe this terminal), then the defaults of LANG, LC_CTYPE and PATH for those not
/// inherited, then HISTFILE, HISTSIZE and SAVEHIST from the settings, always last and replacing
/// inherited ones.
///
/// A default locale is "en_US.UTF-8" where that locale is installed and "C.UTF-8" elsewhere, so
/// the shell never gets a locale the C library would ignore (falling back to ASCII). LC_CTYPE is
/// not added when a non-empty LC_ALL is inherited, since LC_ALL overrides it anyway.
QStringList buildShellEnvironment(const AppSettings& settings,
    const QProcessEnvironment& environment, const LocaleAvailability& localeIsAvailable);
/// The application's own environment and the locales installed on this system.
QStringList buildShellEnvironment(const AppSettings& settings);

/// Whether some entry begins with `name` followed by "=" (an empty value counts; "TERM_PROGRAM"
/// does not count for "TERM").
bool hasValue(const QStringList& entries, const QString& name);

/// Removes every entry for `name` and appends "name=value" at the end.
void upsert(QStringList& entries, const QString& name, const QString& value);
