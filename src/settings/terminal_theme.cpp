#include "settings/terminal_theme.h"

QString rawValue(TerminalTheme theme)
{
    switch (theme) {
    case TerminalTheme::GreenOnBlack: return QStringLiteral("Green on Black");
    case TerminalTheme::Amber: return QStringLiteral("Amber");
    case TerminalTheme::Light: return QStringLiteral("Light");
    case TerminalTheme::SolarizedDark: return QStringLiteral("Solarized Dark");
    case TerminalTheme::Dracula: return QStringLiteral("Dracula");
    case TerminalTheme::Nord: return QStringLiteral("Nord");
    case TerminalTheme::GruvboxDark: return QStringLiteral("Gruvbox Dark");
    case TerminalTheme::OneDark: return QStringLiteral("One Dark");
    case TerminalTheme::TokyoNight: return QStringLiteral("Tokyo Night");
    case TerminalTheme::Paper: return QStringLiteral("Paper");
    }
    return rawValue(TerminalTheme::GreenOnBlack);
}

std::optional<TerminalTheme> terminalThemeFromRawValue(const QString& name)
{
    for (TerminalTheme theme : allTerminalThemes) {
        if (rawValue(theme) == name) {
            return theme;
        }
    }
    return std::nullopt;
}

TerminalTheme resolveTerminalTheme(const QString& name)
{
    return terminalThemeFromRawValue(name).value_or(TerminalTheme::GreenOnBlack);
}

QColor foreground(TerminalTheme theme)
{
    switch (theme) {
    case TerminalTheme::GreenOnBlack: return QColor::fromRgbF(0.80f, 0.98f, 0.78f, 1.0f);
    case TerminalTheme::Amber: return QColor::fromRgbF(1.00f, 0.78f, 0.35f, 1.0f);
    case TerminalTheme::Light: return QColor::fromRgbF(0.12f, 0.14f, 0.17f, 1.0f);
    case TerminalTheme::SolarizedDark: return QColor::fromRgbF(0.51f, 0.58f, 0.59f, 1.0f);
    case TerminalTheme::Dracula: return QColor::fromRgbF(0.97f, 0.97f, 0.95f, 1.0f);
    case TerminalTheme::Nord: return QColor::fromRgbF(0.85f, 0.87f, 0.91f, 1.0f);
    case TerminalTheme::GruvboxDark: return QColor::fromRgbF(0.92f, 0.86f, 0.70f, 1.0f);
    case TerminalTheme::OneDark: return QColor::fromRgbF(0.84f, 0.87f, 0.91f, 1.0f);
    case TerminalTheme::TokyoNight: return QColor::fromRgbF(0.74f, 0.78f, 0.96f, 1.0f);
    case TerminalTheme::Paper: return QColor::fromRgbF(0.18f, 0.18f, 0.16f, 1.0f);
    }
    return foreground(TerminalTheme::GreenOnBlack);
}

namespace {

/// A grey of the given white level: the same value in all three components.
QColor grey(float white, float alpha) { return QColor::fromRgbF(white, white, white, alpha); }

} // namespace

QColor background(TerminalTheme theme)
{
    switch (theme) {
    case TerminalTheme::GreenOnBlack: return grey(0.02f, 0.95f);
    case TerminalTheme::Amber: return QColor::fromRgbF(0.10f, 0.07f, 0.03f, 0.96f);
    case TerminalTheme::Light: return QColor::fromRgbF(0.94f, 0.95f, 0.96f, 0.98f);
    case TerminalTheme::SolarizedDark: return QColor::fromRgbF(0.00f, 0.17f, 0.21f, 0.97f);
    case TerminalTheme::Dracula: return QColor::fromRgbF(0.16f, 0.17f, 0.21f, 0.97f);
    case TerminalTheme::Nord: return QColor::fromRgbF(0.18f, 0.21f, 0.27f, 0.97f);
    case TerminalTheme::GruvboxDark: return QColor::fromRgbF(0.16f, 0.15f, 0.13f, 0.98f);
    case TerminalTheme::OneDark: return QColor::fromRgbF(0.16f, 0.18f, 0.22f, 0.98f);
    case TerminalTheme::TokyoNight: return QColor::fromRgbF(0.11f, 0.13f, 0.20f, 0.98f);
    case TerminalTheme::Paper: return QColor::fromRgbF(0.97f, 0.95f, 0.88f, 0.98f);
    }
    return background(TerminalTheme::GreenOnBlack);
}
