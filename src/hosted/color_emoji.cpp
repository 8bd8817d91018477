#include "hosted/color_emoji.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>

#include <algorithm>

namespace hosted {

namespace {
constexpr char32_t kEmojiVariation = 0xFE0F;
constexpr char32_t kTextVariation = 0xFE0E;
constexpr char32_t kSampleEmoji = 0x1F600;
} // namespace

bool isColorEmoji(std::u32string_view cluster, bool wide)
{
    if (!wide || cluster.empty())
        return false;
    const char32_t first = cluster.front();
    const bool pictograph = first >= 0x1F000 && first <= 0x1FAFF;
    // Miscellaneous technical, symbols, dingbats and arrows: their wide ones (⌚ ☕ ⚡ ✅ ⭐) are
    // emoji by default.
    const bool emojiSymbol = first >= 0x2300 && first <= 0x2BFF;
    return pictograph || emojiSymbol || cluster.find(kEmojiVariation) != std::u32string_view::npos;
}

QString colorEmojiText(std::u32string_view cluster)
{
    QString text;
    for (const char32_t c : cluster) {
        if (c != kEmojiVariation && c != kTextVariation)
            text += QString::fromUcs4(&c, 1);
    }
    return text;
}

std::optional<QFont> colorEmojiFont(const QFont& text, QSizeF cell)
{
    // Qt's font fallback takes the first font with a glyph, often a monochrome one, so the
    // emoji font is asked for by the family fontconfig names for "emoji".
    QFont emoji(QFontInfo(QFont(QStringLiteral("emoji"))).family());
    if (text.pixelSize() > 0)
        emoji.setPixelSize(text.pixelSize());
    else
        emoji.setPointSizeF(text.pointSizeF());
    const QString sample = QString::fromUcs4(&kSampleEmoji, 1);
    if (!QRawFont::fromFont(emoji).supportsCharacter(kSampleEmoji))
        return std::nullopt;
    const QFontMetricsF metrics(emoji);
    const qreal fit = std::min({1.0, 2 * cell.width() / metrics.horizontalAdvance(sample),
        cell.height() / metrics.height()});
    if (fit < 1) {
        if (text.pixelSize() > 0)
            emoji.setPixelSize(std::max(1, int(text.pixelSize() * fit)));
        else
            emoji.setPointSizeF(text.pointSizeF() * fit);
    }
    return emoji;
}

} // namespace hosted
