/*
 * Supplies the fixed lists behind the preferences menus; their order is the order on screen.
 */
#include "preferences/preferences_choices.h"

#include "settings/app_settings.h"
#include "settings/terminal_theme.h"

QStringList preferencesFontNames()
{
    // "Menlo" comes first because the font menu falls back to item 0 for an unknown name.
    return {"Menlo", "Monaco", "SF Mono", "Avenir", "Aptos", "Courier", "Courier New",
        "Andale Mono", "PT Mono", "Fira Code", "JetBrains Mono", "Source Code Pro", "IBM Plex Mono",
        "Inconsolata", "Hack"};
}

QStringList preferencesThemeNames()
{
    QStringList names;
    for (TerminalTheme theme : allTerminalThemes) {
        names.append(rawValue(theme));
    }
    return names;
}

QStringList newSessionDirectoryModeNames()
{
    return {QString::fromLatin1(kUseDefaultDirectoryMode),
        QString::fromLatin1(kUseActiveDirectoryMode)};
}
