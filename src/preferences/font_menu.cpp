/*
 * Prepares the font menu's contents as plain data, apart from the widget that shows them. The
 * caller supplies the installed and installable checks as callbacks, and the fixed name list sets
 * the order.
 */
#include "preferences/font_menu.h"

#include "preferences/preferences_choices.h"

#include <algorithm>

std::vector<FontMenuItem> fontMenuItems(const std::function<bool(const QString&)>& isInstalled,
    const std::function<bool(const QString&)>& hasAutomaticInstaller)
{
    std::vector<FontMenuItem> items;
    for (const QString& name : preferencesFontNames()) {
        // The installer is asked only about missing fonts, because && stops at an installed one.
        items.push_back({name, !isInstalled(name) && hasAutomaticInstaller(name)});
    }
    return items;
}

QStringList extraFixedPitchFamilies(const QStringList& fixedPitchFamilies)
{
    QStringList extras;
    const QStringList specified = preferencesFontNames();
    for (const QString& family : fixedPitchFamilies) {
        // Matching is case-sensitive, so "menlo" would stay as an extra beside "Menlo".
        if (!specified.contains(family) && !extras.contains(family))
            extras.append(family);
    }
    extras.sort(Qt::CaseInsensitive);
    return extras;
}

int fontMenuSelectionIndex(const std::vector<FontMenuItem>& items, const QString& name)
{
    const auto found = std::find_if(
        items.begin(), items.end(), [&](const FontMenuItem& item) { return item.name == name; });
    // An empty list also gives 0, so the result is not proof of a match.
    return found == items.end() ? 0 : static_cast<int>(found - items.begin());
}

QString chosenFontName(const QVariant& itemData)
{
    return itemData.typeId() == QMetaType::QString ? itemData.toString() : kFallbackFontName;
}
