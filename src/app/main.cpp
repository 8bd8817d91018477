#include "app/app_delegate.h"
#include "app/command_line.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Read before the application object exists, so --help, --version and a mistake need no
    // display.
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    const CommandLine commandLine = parseCommandLine(arguments, QDir::currentPath());
    switch (commandLine.action) {
    case CommandLine::Action::Print: std::fputs(qPrintable(commandLine.text), stdout); return 0;
    case CommandLine::Action::Fail:
        std::fprintf(stderr, "quillnest: %s\nTry 'quillnest --help' for more information.\n",
            qPrintable(commandLine.text));
        return 2;
    case CommandLine::Action::Launch: break;
    }

    // Qt sees only the program name: the words of a command after -e (such as "-title") are
    // not Qt's to take.
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillnest"));
    QApplication::setApplicationName(QStringLiteral("Quillnest"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLNEST_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillnest"));
    QApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral("quillnest"), QIcon(QStringLiteral(":/icons/quillnest.png"))));

    // Constructing the delegate loads (and repairs) the settings.
    AppDelegate delegate(SettingsStore::shared());
    // Launching has finished once the event loop runs.
    QTimer::singleShot(0, &delegate,
        [&delegate, options = commandLine.options] { delegate.openFirstWindow(options); });
    application.exec();
    return 0;
}
