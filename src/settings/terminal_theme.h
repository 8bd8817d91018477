#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

/// The ten colour themes. The underlying values are the themes' positions in the list the
/// preferences window shows.
enum class TerminalTheme : int {
    GreenOnBlack,
    Amber,
    Light,
    SolarizedDark,
    Dracula,
    Nord,
    GruvboxDark,
    OneDark,
    TokyoNight,
    Paper,
};

/// Every theme, in declaration order.
inline constexpr std::array<TerminalTheme, 10> allTerminalThemes = {
    TerminalTheme::GreenOnBlack,
    TerminalTheme::Amber,
    TerminalTheme::Light,
    TerminalTheme::SolarizedDark,
    TerminalTheme::Dracula,
    TerminalTheme::Nord,
    TerminalTheme::GruvboxDark,
    TerminalTheme::OneDark,
    TerminalTheme::TokyoNight,
    TerminalTheme::Paper,
};

/// The theme's name, as stored in the settings and shown to the user ("Green on Black").
QString rawValue(TerminalTheme theme);

/// The theme whose name equals `rawValue` exactly (case and blanks included), or none.
std::optional<TerminalTheme> terminalThemeFromRawValue(const QString& rawValue);

/// The theme a stored name stands for: the matching theme, else Green on Black.
TerminalTheme resolveTerminalTheme(const QString& name);

/// The terminal's default text colour; opaque.
QColor foreground(TerminalTheme theme);

/// The terminal's default background colour; slightly translucent (alpha 0.95 to 0.98) so the
/// animated background shows through. Green on Black's is a grey: its three components are equal.
QColor background(TerminalTheme theme);

/// The theme's 16 ANSI colours (black, red, green, yellow, blue, magenta, cyan, white, then their
/// bright versions). Every colour but the one meant to match the background (black on the dark
/// themes, white on Light and Paper) has a contrast ratio of at least 3:1 against the background.
std::array<QColor, 16> ansiColors(TerminalTheme theme);
