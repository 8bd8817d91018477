#pragma once

#include <QStringList>

/// The fonts the preferences window offers, in menu order.
QStringList preferencesFontNames();

/// The theme names, in the themes' declaration order.
QStringList preferencesThemeNames();

/// The two directory modes for new tabs and windows, in menu order.
QStringList newSessionDirectoryModeNames();

/// The font chosen when the menu's item names none.
inline const QString kFallbackFontName = QStringLiteral("Menlo");
