#pragma once

#include "preferences/system_managed_font_installer.h"

/// The "not available" answer, which is all there is on Linux: desktops have no on-demand font
/// service, so no font is offered and asking for one reports the service unavailable. The flow
/// keeps the interface so that a platform with such a service can supply a real one.
class UnavailableSystemFontInstaller final : public SystemManagedFontInstaller {
public:
    QSet<QString> systemManagedDownloadableFonts() const override;
    FontInstallResult installSystemManagedFont(const QString& font) override;
};
