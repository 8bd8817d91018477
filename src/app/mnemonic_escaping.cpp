/*
 * Doubles every ampersand: "R&D" becomes "R&&D", which Qt displays as "R&D".
 */
#include "app/mnemonic_escaping.h"

QString withEscapedMnemonics(const QString& text)
{
    QString escaped = text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}
