#pragma once

#include "session/shell_environment.h"

#include <QString>
#include <QStringList>

#include <optional>

/// How a tab runs `command`, a program and its arguments as given after -e: a program named
/// without a "/" is looked up in the directories of `searchPath` (a PATH value). A lone word
/// holding blanks that names no program ("make test") is a shell command line, run by
/// /bin/sh -c. Nothing when the program cannot be found.
std::optional<ShellCommand> commandToRun(const QStringList& command, const QString& searchPath);
