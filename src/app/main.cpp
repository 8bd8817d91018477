#include "app/app_delegate.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillnest"));
    QApplication::setApplicationName(QStringLiteral("Quillnest"));
    QApplication::setDesktopFileName(QStringLiteral("quillnest"));
    QApplication::setWindowIcon(QIcon::fromTheme(
        QStringLiteral("quillnest"), QIcon(QStringLiteral(":/icons/quillnest.png"))));

    // Constructing the delegate loads (and repairs) the settings.
    AppDelegate delegate(SettingsStore::shared());
    // Launching has finished once the event loop runs.
    QTimer::singleShot(0, &delegate, &AppDelegate::openFirstWindow);
    application.exec();
    return 0;
}
