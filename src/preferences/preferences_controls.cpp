/*
 * Converts between the settings record and the plain values of the window's controls, in both
 * directions and without touching a widget. Reading the controls replaces unusable input with
 * defaults, while filling them leaves a menu unselected when the stored value has no item.
 */
#include "preferences/preferences_controls.h"

#include "preferences/font_size_rules.h"
#include "preferences/preferences_choices.h"
#include "settings/setting_limits.h"

#include <algorithm>
#include <limits>

namespace {

// Zero, negative and unreadable numbers take the fallback, and the clamp then applies to the
// fallback as well. With a lower limit of 100, "50" becomes 100 but "0" becomes the fallback.
std::int64_t lineCountFromText(const QString& text, std::int64_t fallback, std::int64_t most)
{
    const std::int64_t n = integerValueOfText(text);
    return std::clamp(n < 1 ? fallback : n, kFewestLines, most);
}

std::optional<QString> menuTitle(const QString& value, const QStringList& titles)
{
    return titles.contains(value) ? std::optional<QString>(value) : std::nullopt;
}

} // namespace

AppSettings settingsFromControls(const PreferencesControlValues& controls)
{
    const AppSettings defaults;
    AppSettings settings;
    settings.theme = controls.theme.value_or(defaults.theme);
    settings.fontName = controls.fontName;
    settings.fontSize = controls.fontSize;
    settings.scrollback =
        lineCountFromText(controls.scrollbackText, defaults.scrollback, kMostScrollbackLines);
    // Only a truly empty text takes the default; a text of blanks is kept as typed.
    settings.startupDirectory = controls.startupDirectoryText.isEmpty()
        ? defaults.startupDirectory
        : controls.startupDirectoryText;
    settings.newSessionDirectoryMode =
        controls.newSessionDirectoryMode.value_or(defaults.newSessionDirectoryMode);
    settings.persistentHistory = controls.persistentHistory;
    settings.historyFile =
        controls.historyFileText.isEmpty() ? defaults.historyFile : controls.historyFileText;
    settings.historySize =
        lineCountFromText(controls.historySizeText, defaults.historySize, kMostHistoryEntries);
    return settings;
}

PreferencesControlValues controlsFromSettings(const AppSettings& settings)
{
    PreferencesControlValues controls;
    controls.theme = menuTitle(settings.theme, preferencesThemeNames());
    controls.fontName = settings.fontName;
    // The stepper can move only from an allowed size, so a stored 15 is shown as 14.
    controls.fontSize = nearestAllowedFontSize(settings.fontSize);
    controls.scrollbackText = QString::number(settings.scrollback);
    controls.startupDirectoryText = settings.startupDirectory;
    controls.newSessionDirectoryMode =
        menuTitle(settings.newSessionDirectoryMode, newSessionDirectoryModeNames());
    controls.persistentHistory = settings.persistentHistory;
    controls.historyFileText = settings.historyFile;
    controls.historySizeText = QString::number(settings.historySize);
    return controls;
}

std::int64_t integerValueOfText(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i].unicode() - '0';
        // Testing before multiplying keeps the arithmetic in range. After 922337203685477580, a
        // digit 7 still fits and gives the maximum, while an 8 exceeds the limit of
        // 922337203685477579 and returns the nearest end.
        if (magnitude > (kMax - digit) / 10) {
            return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
        }
        magnitude = magnitude * 10 + digit;
    }
    // The magnitude is at most the maximum, so negating it cannot overflow.
    return negative ? -magnitude : magnitude;
}
