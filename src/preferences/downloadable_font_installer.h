#pragma once

#include "preferences/font_download_table.h"
#include "preferences/font_downloader.h"
#include "preferences/font_install_result.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

/// Installs a font by downloading its files into the per-user font folder and registering them
/// with the running process.
class DownloadableFontInstaller {
public:
    /// Downloads come from `base` (the built-in host unless a test serves the fonts itself), and
    /// each may take `wait` before it counts as timed out.
    explicit DownloadableFontInstaller(QString base = kFontDownloadHost,
        std::chrono::milliseconds wait = std::chrono::seconds(60));

    /// The fonts this installer can fetch, with their download URLs under the installer's base.
    QMap<QString, QStringList> downloadableFontURLs() const;

    /// Downloads each URL in order into "{font}-{i}.{ext}" and registers it. The first failure
    /// ends the installation; files of earlier URLs stay.
    FontInstallResult installDownloadableFont(const QString& font, const QStringList& urls);

    /// The file name for the download at `index` of `url`: the URL's own extension when it is
    /// one of the font extensions, otherwise "ttf", so nothing the URL says can shape the path.
    static QString fontFileName(const QString& font, int index, const QUrl& url);

private:
    QString base_;
    FontDownloader downloader_;
};
