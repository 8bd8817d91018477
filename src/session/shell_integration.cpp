/*
 * Rewrites a shell's arguments and environment list before it starts, so that the shell reads the
 * integration scripts by itself. The switch is taken from the application's own environment, then
 * the script directory is searched for, and the shell is changed in place only when both steps
 * succeed. Each supported shell has one start-up variable pointed at the scripts. When a step
 * declines, nothing is reported and the shell starts unchanged.
 */
#include "session/shell_integration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

std::optional<QString> valueOf(const QStringList& entries, const QString& name)
{
    // The "=" belongs to the prefix, so "ENV" does not match an entry such as "ENVIRONMENT=x".
    const QString prefix = name + u'=';
    for (const QString& entry : entries) {
        if (entry.startsWith(prefix)) {
            return entry.mid(prefix.size());
        }
    }
    return std::nullopt;
}

// Points `name` at `value`, keeping the inherited value (if any) in `savedAs` for the scripts
// to put back.
void redirect(
    QStringList& entries, const QString& name, const QString& value, const QString& savedAs)
{
    // The old value has to be read before the upsert below removes it; with none inherited,
    // `savedAs` is not written.
    if (const std::optional<QString> inherited = valueOf(entries, name)) {
        upsert(entries, savedAs, *inherited);
    }
    upsert(entries, name, value);
}

} // namespace

bool shellIntegrationWanted(const QProcessEnvironment& environment)
{
    if (!environment.contains(QLatin1String(kShellIntegrationVariable))) {
        return kShellIntegrationByDefault;
    }
    // " Off " becomes "off" and turns loading off, while a variable set to an empty value counts
    // as on.
    const QString value =
        environment.value(QLatin1String(kShellIntegrationVariable)).trimmed().toLower();
    return !(value == u"0" || value == u"off" || value == u"no" || value == u"false");
}

std::optional<QString> findShellIntegrationDirectory(const QString& applicationDirectory)
{
    const QString candidates[] = {
        applicationDirectory + QStringLiteral("/../share/quillnest/shell-integration"),
        QStringLiteral(QUILLNEST_SOURCE_DATA_DIR "/shell-integration"),
        QStringLiteral(QUILLNEST_INSTALL_DATA_DIR "/shell-integration"),
    };
    for (const QString& candidate : candidates) {
        // One script stands for the whole directory; the first candidate that has it wins.
        if (QFileInfo(candidate + QStringLiteral("/quillnest.bash")).isFile()) {
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        }
    }
    return std::nullopt;
}

void loadShellIntegration(ShellCommand& shell, QStringList& environment, const QString& directory)
{
    const QString name = QFileInfo(shell.shellPath).fileName();
    if (name == u"bash") {
        if (hasValue(environment, QStringLiteral("POSIXLY_CORRECT"))) {
            return;
        }
        redirect(environment, QStringLiteral("ENV"),
            directory + QStringLiteral("/bash/inject.bash"), QStringLiteral("QUILLNEST_BASH_ENV"));
        // Bash accepts long options only ahead of single-letter ones, so this must precede "-l".
        shell.arguments.prepend(QStringLiteral("--posix"));
    } else if (name == u"zsh") {
        redirect(environment, QStringLiteral("ZDOTDIR"), directory + QStringLiteral("/zsh"),
            QStringLiteral("QUILLNEST_ZSH_ZDOTDIR"));
    } else if (name == u"fish") {
        // Without XDG_DATA_DIRS fish reads the standard's default, which must stay in the list.
        const QString dataDirectories =
            valueOf(environment, QStringLiteral("XDG_DATA_DIRS"))
                .value_or(QStringLiteral("/usr/local/share:/usr/share"));
        redirect(environment, QStringLiteral("XDG_DATA_DIRS"), directory + u':' + dataDirectories,
            QStringLiteral("QUILLNEST_FISH_XDG_DATA_DIRS"));
    }
}

void loadShellIntegrationIfWanted(ShellCommand& shell, QStringList& environment)
{
    if (!shellIntegrationWanted(QProcessEnvironment::systemEnvironment())) {
        return;
    }
    if (const std::optional<QString> directory =
            findShellIntegrationDirectory(QCoreApplication::applicationDirPath())) {
        loadShellIntegration(shell, environment, *directory);
    }
}
