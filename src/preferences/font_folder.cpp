/*
 * Names the user's font folder and shortens paths for display.
 */
#include "preferences/font_folder.h"

#include <QDir>
#include <QStandardPaths>

QString userFontFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/fonts";
}

QString abbreviatedPath(const QString& path)
{
    const QString home = QDir::homePath();
    if (path == home) {
        return "~";
    }
    // The slash keeps siblings out: with home /home/me, /home/media stays unabridged.
    if (path.startsWith(home + '/')) {
        return "~" + path.mid(home.size());
    }
    return path;
}
