#include "shell_variants.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>
#include <string>

namespace {

// Used while other files' statics are made, so no static of this file may be needed.
QString scripts() { return QStringLiteral(QUILLNEST_SHELL_INTEGRATION_DIR); }

// Start-up files written for the shells; kept for the whole test run.
QString writeFile(const QString& name, const QString& contents)
{
    static QTemporaryDir directory; // made on first use
    const QString path = directory.path() + '/' + name;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.exists()) {
        file.open(QIODevice::WriteOnly);
        file.write(contents.toUtf8());
    }
    return path;
}

const char* nameWith(const char* name, const char* suffix)
{
    static std::deque<std::string> names;
    return names.emplace_back(std::string(name) + suffix).c_str();
}

} // namespace

ShellSession::Shell withShellIntegration(const ShellSession::Shell& shell)
{
    ShellSession::Shell integrated = shell;
    integrated.name = nameWith(shell.name, "_integrated");
    const QString program = QFileInfo(shell.program).fileName();
    QStringList& arguments = integrated.arguments;
    if (program == u"bash") {
        // In POSIX mode an interactive bash reads only ENV's file; that leaves POSIX mode, reads
        // what --rcfile named (nothing for --norc) and the script.
        QString rc = QStringLiteral("set +o posix\n");
        const qsizetype rcfile = arguments.indexOf(QStringLiteral("--rcfile"));
        if (rcfile >= 0) {
            rc += ". " + arguments.at(rcfile + 1) + '\n';
            arguments.remove(rcfile, 2);
        }
        rc += ". " + scripts() + "/quillnest.bash\n";
        arguments.removeAll(QStringLiteral("--norc"));
        arguments.prepend(QStringLiteral("--posix"));
        integrated.environment << "ENV=" + writeFile(QString(shell.name) + ".bashrc", rc);
    } else if (program == u"zsh") {
        const QString zshrc =
            writeFile(QStringLiteral(".zshrc"), "source " + scripts() + "/quillnest.zsh\n");
        arguments.replaceInStrings(QStringLiteral("-f"), QStringLiteral("-d"));
        integrated.environment << "ZDOTDIR=" + QFileInfo(zshrc).path();
    } else if (program == u"fish") {
        const qsizetype commands = arguments.indexOf(QStringLiteral("-C"));
        arguments[commands + 1] += "; source " + scripts() + "/quillnest.fish";
    }
    return integrated;
}

ShellSession::Shell inViMode(const ShellSession::Shell& shell)
{
    ShellSession::Shell vi = shell;
    vi.name = nameWith(shell.name, "_vi");
    const QString program = QFileInfo(shell.program).fileName();
    if (program == u"bash") {
        vi.environment << "INPUTRC=" +
                writeFile(QStringLiteral("vi.inputrc"), "set editing-mode vi\n");
    } else if (program == u"zsh") {
        vi.arguments << QStringLiteral("-o") << QStringLiteral("vi");
    } else if (program == u"fish") {
        const qsizetype commands = vi.arguments.indexOf(QStringLiteral("-C"));
        // Without the mode indicator, so that the prompt stays what the tests count with.
        vi.arguments[commands + 1] +=
            QStringLiteral("; fish_vi_key_bindings; function fish_mode_prompt; end");
    }
    return vi;
}

ShellSession::Shell zshWithPlugins()
{
    const QString zshrc = writeFile(QStringLiteral("plugins/.zshrc"),
        QStringLiteral("PS1='$ '\n"
                       // Home, End and Delete as Debian's system-wide zshrc binds them.
                       "bindkey '\\e[H' beginning-of-line '\\eOH' beginning-of-line\n"
                       "bindkey '\\e[F' end-of-line '\\eOF' end-of-line '\\e[3~' delete-char\n"
                       "source /usr/share/zsh-autosuggestions/zsh-autosuggestions.zsh\n"
                       "source /usr/share/zsh-syntax-highlighting/zsh-syntax-highlighting.zsh\n"));
    return {"zsh_plugins", "/usr/bin/zsh", {"-d"}, {"ZDOTDIR=" + QFileInfo(zshrc).path()}};
}

ShellSession::Shell fishWithDefaultPrompt()
{
    return {"fish_default", "/usr/bin/fish", {"-C", "function fish_greeting; end"}};
}

ShellSession::Shell fishWithoutConfig()
{
    return {"fish_noconfig", "/usr/bin/fish",
        {"--no-config", "-C",
            "function fish_prompt; printf '$ '; end; function fish_greeting; end"}};
}
