#pragma once

#include "settings/app_settings.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The program, arguments and environment a tab's shell is started with. Each function is pure
// over the environment it is given; the overloads without one read the application's own.

/// The shell to run and its arguments.
struct ShellCommand {
    /// The SHELL variable exactly as inherited (not trimmed or resolved), else "/bin/zsh".
    QString shellPath;
    /// "-l" (a login shell) for a path ending in "zsh" or "bash", else nothing.
    QStringList arguments;
};

ShellCommand chooseShell(const QProcessEnvironment& environment);
ShellCommand chooseShell();

/// The shell's complete environment as "NAME=VALUE" entries: everything inherited, then the
/// defaults of TERM, LANG, LC_CTYPE and PATH for those not inherited, then HISTFILE, HISTSIZE
/// and SAVEHIST from the settings, always last and replacing inherited ones.
QStringList buildShellEnvironment(const AppSettings& settings, const QProcessEnvironment& environment);
QStringList buildShellEnvironment(const AppSettings& settings);

/// Whether some entry begins with `name` followed by "=" (an empty value counts; "TERM_PROGRAM"
/// does not count for "TERM").
bool hasValue(const QStringList& entries, const QString& name);

/// Removes every entry for `name` and appends "name=value" at the end.
void upsert(QStringList& entries, const QString& name, const QString& value);
