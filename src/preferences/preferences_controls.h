#pragma once

#include "settings/app_settings.h"

#include <QString>

#include <cstdint>
#include <optional>

/// What the controls of the preferences window hold, as plain values: the titles of the
/// selected menu items (none when no item is selected), the window's own font record and the
/// texts of the fields as typed.
struct PreferencesControlValues {
    std::optional<QString> theme;
    QString fontName;
    double fontSize = 0;
    QString scrollbackText;
    QString startupDirectoryText;
    std::optional<QString> newSessionDirectoryMode;
    bool persistentHistory = false;
    QString historyFileText;
    QString historySizeText;

    bool operator==(const PreferencesControlValues&) const = default;
};

/// The complete settings record the controls stand for. Empty texts take the defaults, numbers
/// below 1 take the defaults, and the scrollback and history size are at least 100.
AppSettings settingsFromControls(const PreferencesControlValues& controls);

/// What a new preferences window shows for `settings`: a theme or mode that names no menu item
/// selects nothing, and the font size is the nearest allowed one.
PreferencesControlValues controlsFromSettings(const AppSettings& settings);

/// The number a text field's text reads as: optional blanks, an optional sign and the digits
/// that follow, so "12abc" reads 12 and a text that does not start with a number reads 0.
/// Numbers beyond the 64-bit range read as its nearest end.
std::int64_t integerValueOfText(const QString& text);
