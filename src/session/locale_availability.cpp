/*
 * Tests a locale by loading its character classification into a separate object and freeing it,
 * which leaves the process's current locale unchanged.
 */
#include "session/locale_availability.h"

#include <QByteArray>

#include <locale.h>

bool localeIsInstalled(const QString& name)
{
    const QByteArray encodedName = name.toLocal8Bit();
    const locale_t locale = newlocale(LC_CTYPE_MASK, encodedName.constData(), nullptr);
    if (locale == nullptr) {
        return false;
    }
    freelocale(locale);
    return true;
}
