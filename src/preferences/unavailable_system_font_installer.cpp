/*
 * Implements the installer interface without asking the system anything: an empty set of fonts, a
 * failed result for every request, and the factory that hands out this implementation.
 */
#include "preferences/unavailable_system_font_installer.h"

#include "preferences/font_install_messages.h"

QSet<QString> UnavailableSystemFontInstaller::systemManagedDownloadableFonts() const { return {}; }

FontInstallResult UnavailableSystemFontInstaller::installSystemManagedFont(const QString& font)
{
    return FontInstallResult::failed(FontInstallMessages::systemDownloadUnavailable(font));
}

std::unique_ptr<SystemManagedFontInstaller> makeSystemManagedFontInstaller()
{
    return std::make_unique<UnavailableSystemFontInstaller>();
}
