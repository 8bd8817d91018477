/*
 * Builds a window group name from a fresh random UUID.
 */
#include "app/tabbing.h"

#include <QUuid>

QString newDetachedTabbingIdentifier()
{
    return QStringLiteral("Detached-") +
        QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
