#include "session/shell_environment.h"

#include "settings/path_expansion.h"

#include <algorithm>

namespace {

struct InheritableDefault {
    const char* name;
    const char* value;
};

// Added only when not inherited, in this order: a value the application was given always wins.
constexpr InheritableDefault kInheritableDefaults[] = {
    {"TERM", "xterm-256color"},
    {"LANG", "en_US.UTF-8"},
    {"LC_CTYPE", "en_US.UTF-8"},
    {"PATH", "/usr/local/bin:/opt/homebrew/bin:/usr/bin:/bin:/usr/sbin:/sbin"},
};

constexpr std::int64_t kMinimumHistorySize = 100;

QString entryPrefix(const QString& name) { return name + u'='; }

}  // namespace

ShellCommand chooseShell(const QProcessEnvironment& environment)
{
    ShellCommand command;
    command.shellPath = environment.contains(QStringLiteral("SHELL"))
                            ? environment.value(QStringLiteral("SHELL"))
                            : QStringLiteral("/bin/zsh");
    if (command.shellPath.endsWith(u"zsh") || command.shellPath.endsWith(u"bash")) {
        command.arguments = {QStringLiteral("-l")};
    }
    return command;
}

ShellCommand chooseShell() { return chooseShell(QProcessEnvironment::systemEnvironment()); }

bool hasValue(const QStringList& entries, const QString& name)
{
    const QString prefix = entryPrefix(name);
    return std::any_of(entries.begin(), entries.end(),
                       [&prefix](const QString& entry) { return entry.startsWith(prefix); });
}

void upsert(QStringList& entries, const QString& name, const QString& value)
{
    const QString prefix = entryPrefix(name);
    entries.removeIf([&prefix](const QString& entry) { return entry.startsWith(prefix); });
    entries.append(prefix + value);
}

QStringList buildShellEnvironment(const AppSettings& settings, const QProcessEnvironment& environment)
{
    QStringList entries = environment.toStringList();
    for (const InheritableDefault& variable : kInheritableDefaults) {
        const QString name = QString::fromLatin1(variable.name);
        if (!hasValue(entries, name)) {
            upsert(entries, name, QString::fromLatin1(variable.value));
        }
    }
    if (settings.persistentHistory) {
        const QString size = QString::number(std::max(settings.historySize, kMinimumHistorySize));
        upsert(entries, QStringLiteral("HISTFILE"), expandTildePath(settings.historyFile));
        upsert(entries, QStringLiteral("HISTSIZE"), size);
        upsert(entries, QStringLiteral("SAVEHIST"), size);
    } else {
        upsert(entries, QStringLiteral("HISTFILE"), QStringLiteral("/dev/null"));
        upsert(entries, QStringLiteral("HISTSIZE"), QStringLiteral("0"));
        upsert(entries, QStringLiteral("SAVEHIST"), QStringLiteral("0"));
    }
    return entries;
}

QStringList buildShellEnvironment(const AppSettings& settings)
{
    return buildShellEnvironment(settings, QProcessEnvironment::systemEnvironment());
}
