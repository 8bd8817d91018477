#include "controller_test_support.h"

#include "editing/native_terminal_view.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QDir>
#include <QFile>

namespace {

std::optional<QByteArray> environmentValue(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                           : std::nullopt;
}

void restoreEnvironmentValue(const char* name, const std::optional<QByteArray>& value)
{
    if (value) {
        qputenv(name, *value);
    } else {
        qunsetenv(name);
    }
}

} // namespace

PlainBashShell::PlainBashShell()
    : savedShell_(environmentValue("SHELL")), savedPrompt_(environmentValue("PS1"))
{
    // The name ends in "bash", so the tab passes "-l"; the long options must come first.
    const QString path = directory_.filePath(QStringLiteral("plainbash"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nexec /bin/bash --noprofile --norc \"$@\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("SHELL", path.toLocal8Bit());
    qputenv("PS1", prompt);
}

bool PlainBashShell::showsPrompt(const HostedTerminalView& view)
{
    return screenText(view).contains(QString::fromLatin1(prompt).trimmed());
}

PlainBashShell::~PlainBashShell()
{
    restoreEnvironmentValue("SHELL", savedShell_);
    restoreEnvironmentValue("PS1", savedPrompt_);
}

ControllerFixture::ControllerFixture()
    : store_(std::make_unique<SettingsStore>(
          settingsDirectory_.filePath(QStringLiteral("settings.conf"))))
{
    QDir(work_.path()).mkdir(QStringLiteral("sub"));
}

std::unique_ptr<TerminalWindowViewController> ControllerFixture::openTab()
{
    auto tab = std::make_unique<TerminalWindowViewController>(*store_, workDirectory());
    tab->resize(800, 600);
    tab->show();
    HostedTerminalView& view = *tab->terminalView();
    waitUntil([&] { return PlainBashShell::showsPrompt(view); }, 10000);
    return tab;
}

QString screenText(const HostedTerminalView& view)
{
    QStringList lines;
    for (int64_t line = view.oldestLine(); line < view.liveScreenTopLine() + view.rows(); ++line) {
        if (const std::optional<term::LineView> text = view.lineAt(line)) {
            lines.append(QString::fromStdString(text->text(0, text->columns())).trimmed());
        }
    }
    return lines.join(u'\n');
}

void typeIntoShell(HostedTerminalView& view, const QString& text)
{
    view.writeToProcess(text.toUtf8());
}
