/*
 * Looks a family name up in Qt's font database, matching case.
 */
#include "preferences/font_availability.h"

#include <QFontDatabase>
#include <QStringList>

bool isFontInstalled(const QString& family) { return QFontDatabase::families().contains(family); }
