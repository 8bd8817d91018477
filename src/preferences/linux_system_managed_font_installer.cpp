/*
 * Fills the system font service's place on Linux with an empty offer and an immediate failure, and
 * gives callers this class through the factory that returns the interface.
 */
#include "preferences/linux_system_managed_font_installer.h"

#include "preferences/font_install_messages.h"

QSet<QString> LinuxSystemManagedFontInstaller::systemManagedDownloadableFonts() const { return {}; }

FontInstallResult LinuxSystemManagedFontInstaller::installSystemManagedFont(const QString& font)
{
    return FontInstallResult::failed(FontInstallMessages::systemDownloadUnavailable(font));
}

std::unique_ptr<SystemManagedFontInstaller> makeSystemManagedFontInstaller()
{
    return std::make_unique<LinuxSystemManagedFontInstaller>();
}
