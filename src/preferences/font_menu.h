#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

/// One item of the font menu: the font's name (its title and its data) and whether it carries
/// the download marker.
struct FontMenuItem {
    QString name;
    bool showsDownloadMarker = false;

    bool operator==(const FontMenuItem&) const = default;
};

/// The font menu's items in order. A font is marked when it is missing and can be installed.
std::vector<FontMenuItem> fontMenuItems(const std::function<bool(const QString&)>& isInstalled,
    const std::function<bool(const QString&)>& hasAutomaticInstaller);

/// The installed fixed-pitch families the menu offers below the specified names, after a
/// separator: `fixedPitchFamilies` without the names the menu already has, without duplicates,
/// sorted case-insensitively.
QStringList extraFixedPitchFamilies(const QStringList& fixedPitchFamilies);

/// The item to select for `name`: the first item of that name, else the first item.
int fontMenuSelectionIndex(const std::vector<FontMenuItem>& items, const QString& name);

/// The font an item's data names; "Menlo" when there is no item or its data is not a name.
QString chosenFontName(const QVariant& itemData);
