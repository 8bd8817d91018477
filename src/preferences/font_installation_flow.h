#pragma once

#include "preferences/downloadable_font_installer.h"
#include "preferences/font_alert.h"
#include "preferences/system_managed_font_installer.h"

#include <QString>

#include <memory>

class QWidget;

/// What happens when the user picks a font that is not installed: the prompt, the installer
/// that fits the font, and the alert with its result.
class FontInstallationFlow {
public:
    FontInstallationFlow(std::unique_ptr<DownloadableFontInstaller> downloads,
        std::unique_ptr<SystemManagedFontInstaller> systemFonts,
        std::unique_ptr<FontAlertPresenter> alerts);

    /// The flow of the running application: downloads from the built-in host, this platform's
    /// font service and message boxes over `parent`.
    static std::unique_ptr<FontInstallationFlow> standard(QWidget* parent);

    /// Whether the font can be installed without the user's help.
    bool hasAutomaticInstaller(const QString& font) const;

    /// Runs the whole flow for a missing font; true when the font is now installed and should
    /// be applied, false when the selection is to be put back.
    bool installMissingFont(const QString& font);

private:
    FontInstallResult install(const QString& font);

    std::unique_ptr<DownloadableFontInstaller> downloads_;
    std::unique_ptr<SystemManagedFontInstaller> systemFonts_;
    std::unique_ptr<FontAlertPresenter> alerts_;
};
