/*
 * Resolves a command to an executable and its arguments, falling back to a shell only when a lone
 * word names no program.
 */
#include "session/program_lookup.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

bool isShellCommandLine(const QStringList& command)
{
    return command.size() == 1 &&
        std::any_of(command.first().begin(), command.first().end(),
            [](QChar character) { return character.isSpace(); });
}

// A name with a slash skips the search and must be an existing file, so a directory gives nothing;
// a relative one is resolved against this process's current directory.
std::optional<QString> programPath(const QString& program, const QString& searchPath)
{
    if (program.contains(u'/')) {
        return QFileInfo(program).isFile() ? std::optional(program) : std::nullopt;
    }
    // An empty PATH entry would mean the current directory, which a terminal never searches.
    const QString found =
        QStandardPaths::findExecutable(program, searchPath.split(u':', Qt::SkipEmptyParts));
    return found.isEmpty() ? std::nullopt : std::optional(found);
}

} // namespace

std::optional<ShellCommand> commandToRun(const QStringList& command, const QString& searchPath)
{
    if (command.isEmpty()) {
        return std::nullopt;
    }
    // The lookup comes before the shell test so that a program whose own path contains blanks is
    // run directly instead of being split by the shell.
    if (const std::optional<QString> path = programPath(command.first(), searchPath)) {
        return ShellCommand{*path, command.mid(1)};
    }
    if (isShellCommandLine(command)) {
        return ShellCommand{QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command.first()}};
    }
    return std::nullopt;
}
