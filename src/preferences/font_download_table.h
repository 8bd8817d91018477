#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

/// The one host the built-in font downloads come from: the raw-file host of the public
/// repositories the paths below belong to. HTTPS only.
inline const QString kFontDownloadHost = QStringLiteral("https://raw.githubusercontent.com");

/// The fonts that can be installed by download, each with its ordered list of download URLs,
/// the paths of the built-in table placed under `base` (kFontDownloadHost, or a test server).
QMap<QString, QStringList> downloadableFontURLs(const QString& base);
