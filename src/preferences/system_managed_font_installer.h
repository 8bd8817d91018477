#pragma once

#include "preferences/font_install_result.h"

#include <QSet>
#include <QString>

#include <memory>

/// The platform's own on-demand font service, for platforms that offer one: which fonts it can
/// fetch and the installation of one of them.
class SystemManagedFontInstaller {
public:
    virtual ~SystemManagedFontInstaller() = default;

    virtual QSet<QString> systemManagedDownloadableFonts() const = 0;
    virtual FontInstallResult installSystemManagedFont(const QString& font) = 0;
};

/// The installer of this platform.
std::unique_ptr<SystemManagedFontInstaller> makeSystemManagedFontInstaller();
