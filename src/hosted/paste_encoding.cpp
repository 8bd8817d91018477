/*
 * Cleans pasted text one code point at a time, then encodes it and adds the paste brackets if
 * asked.
 */
#include "hosted/paste_encoding.h"

#include <QList>

namespace hosted {

namespace {
constexpr char32_t kLastC0 = 0x1F;
constexpr char32_t kDelete = 0x7F;
constexpr char32_t kLastC1 = 0x9F;

bool isRemovedControl(char32_t c)
{
    if (c == U'\t' || c == U'\n' || c == U'\r')
        return false;
    return c <= kLastC0 || (c >= kDelete && c <= kLastC1);
}
} // namespace

QByteArray encodePaste(const QString& text, bool bracketed)
{
    QString cleaned;
    cleaned.reserve(text.size());
    const QList<uint> codepoints = text.toUcs4();
    for (qsizetype i = 0; i < codepoints.size(); ++i) {
        const char32_t c = codepoints[i];
        // Skips the CR of a CR LF pair, as the LF that follows is sent as the one CR; a lone CR
        // passes through below.
        if (c == U'\r' && i + 1 < codepoints.size() && codepoints[i + 1] == U'\n')
            continue;
        if (c == U'\n') {
            cleaned += QChar(u'\r');
        } else if (!isRemovedControl(c)) {
            cleaned += QString::fromUcs4(&c, 1);
        }
    }
    QByteArray bytes = cleaned.toUtf8();
    // Added after the cleaning, which would have removed these ESC characters.
    if (bracketed)
        bytes = "\x1b[200~" + bytes + "\x1b[201~";
    return bytes;
}

} // namespace hosted
