/*
 * Checks the installed families first, because QFont would silently substitute another family for
 * a name that is not installed.
 */
#include "session/terminal_font.h"

#include <QFontDatabase>
#include <QStringList>

QFont terminalFont(const QString& name, double pointSize)
{
    if (QFontDatabase::families().contains(name)) {
        QFont font(name);
        font.setPointSizeF(pointSize);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}
