#pragma once

#include "preferences/system_managed_font_installer.h"

/// Linux desktops have no on-demand font service: no font is offered, and asking for one
/// reports the service unavailable.
class LinuxSystemManagedFontInstaller final : public SystemManagedFontInstaller {
public:
    QSet<QString> systemManagedDownloadableFonts() const override;
    FontInstallResult installSystemManagedFont(const QString& font) override;
};
