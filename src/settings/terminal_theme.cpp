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

namespace {

std::array<QColor, 16> colors(const std::array<QRgb, 16>& rgb)
{
    std::array<QColor, 16> out;
    for (size_t i = 0; i < rgb.size(); ++i)
        out[i] = QColor::fromRgb(rgb[i]);
    return out;
}

} // namespace

std::array<QColor, 16> ansiColors(TerminalTheme theme)
{
    switch (theme) {
    case TerminalTheme::GreenOnBlack: // chosen for contrast on the near-black background
        return colors(
            {0x000000, 0xFF5F5F, 0x5FFF87, 0xFFD75F, 0x5FAFFF, 0xD787FF, 0x5FD7D7, 0xD0D0D0,
                0x808080, 0xFF8787, 0x87FFAF, 0xFFFF87, 0x87CEFF, 0xE0A0FF, 0x87FFFF, 0xFFFFFF});
    case TerminalTheme::Amber: // warm colours chosen for contrast on the dark brown background
        return colors(
            {0x000000, 0xFF6B5A, 0xB8D45A, 0xFFC857, 0x7FA7FF, 0xE58FD0, 0x6FD3C6, 0xE8D5B0,
                0x8A7B63, 0xFF8F7F, 0xD0E88A, 0xFFE08A, 0xA8C4FF, 0xF2B3E3, 0x9BE8DE, 0xFFF4DC});
    case TerminalTheme::
        Light: // chosen for contrast on the light grey background; white matches the background
        return colors(
            {0x1E2228, 0xC4262E, 0x2E7D32, 0x8A6100, 0x1F5FBF, 0x9C2FA8, 0x00778A, 0xE4E6EA,
                0x5C6370, 0xD93A3A, 0x3A8A3F, 0x9A6E00, 0x2F6FD6, 0xB03DBC, 0x0A8799, 0x767C86});
    case TerminalTheme::
        SolarizedDark: // the published Solarized palette; bright black and bright green lightened to base00 and a little above base01, since base03 is the background itself
        return colors(
            {0x073642, 0xDC322F, 0x859900, 0xB58900, 0x268BD2, 0xD33682, 0x2AA198, 0xEEE8D5,
                0x657B83, 0xCB4B16, 0x5F747B, 0x839496, 0x93A1A1, 0x6C71C4, 0x93A1A1, 0xFDF6E3});
    case TerminalTheme::Dracula: // the published Dracula palette, bright black a shade lighter
        return colors(
            {0x21222C, 0xFF5555, 0x50FA7B, 0xF1FA8C, 0xBD93F9, 0xFF79C6, 0x8BE9FD, 0xF8F8F2,
                0x6575A6, 0xFF6E6E, 0x69FF94, 0xFFFFA5, 0xD6ACFF, 0xFF92DF, 0xA4FFFF, 0xFFFFFF});
    case TerminalTheme::Nord: // the published Nord palette, red and bright black a shade lighter
        return colors(
            {0x3B4252, 0xC0646D, 0xA3BE8C, 0xEBCB8B, 0x81A1C1, 0xB48EAD, 0x88C0D0, 0xE5E9F0,
                0x7B8291, 0xC0646D, 0xA3BE8C, 0xEBCB8B, 0x81A1C1, 0xB48EAD, 0x8FBCBB, 0xECEFF4});
    case TerminalTheme::GruvboxDark: // the published Gruvbox dark palette, red a shade lighter
        return colors(
            {0x282828, 0xD0362F, 0x98971A, 0xD79921, 0x458588, 0xB16286, 0x689D6A, 0xA89984,
                0x928374, 0xFB4934, 0xB8BB26, 0xFABD2F, 0x83A598, 0xD3869B, 0x8EC07C, 0xEBDBB2});
    case TerminalTheme::OneDark: // the published One Dark palette, bright black lighter
        return colors(
            {0x282C34, 0xE06C75, 0x98C379, 0xE5C07B, 0x61AFEF, 0xC678DD, 0x56B6C2, 0xABB2BF,
                0x737984, 0xE06C75, 0x98C379, 0xE5C07B, 0x61AFEF, 0xC678DD, 0x56B6C2, 0xFFFFFF});
    case TerminalTheme::TokyoNight: // the published Tokyo Night palette, bright black lighter
        return colors(
            {0x15161E, 0xF7768E, 0x9ECE6A, 0xE0AF68, 0x7AA2F7, 0xBB9AF7, 0x7DCFFF, 0xA9B1D6,
                0x676D86, 0xF7768E, 0x9ECE6A, 0xE0AF68, 0x7AA2F7, 0xBB9AF7, 0x7DCFFF, 0xC0CAF5});
    case TerminalTheme::
        Paper: // chosen for contrast on the paper background; white matches the background
        return colors(
            {0x2D2A24, 0xB3261E, 0x3F7A1F, 0x8A5A00, 0x2557A7, 0x8E3A9D, 0x0F6E78, 0xE8E2CF,
                0x6A6457, 0xC8372D, 0x4E8A2A, 0x9A6A00, 0x3466B8, 0xA047AF, 0x1F7D87, 0x7A7466});
    }
    return ansiColors(TerminalTheme::GreenOnBlack);
}
