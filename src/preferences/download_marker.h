#pragma once

#include <QIcon>
#include <QString>

/// The marker beside a font that is missing but can be installed: the icon theme's download
/// icon, or a drawn arrow into a tray where the theme has none.
QIcon downloadMarkerIcon();

/// What assistive technology reads for the marker.
inline const QString kDownloadMarkerDescription = QStringLiteral("Download font");

/// The marker's size in the font menu, in device-independent pixels.
inline constexpr int kDownloadMarkerSize = 14;
