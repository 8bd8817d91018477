#pragma once

#include <QString>

/// The per-user font folder ($XDG_DATA_HOME/fonts, by default ~/.local/share/fonts). fontconfig
/// scans it, so a font written there is found again after a restart.
QString userFontFolder();

/// `path` as the user reads it in messages: with the home directory written as "~".
QString abbreviatedPath(const QString& path);
