#include "hosted/shaped_text_cache.h"

#include <QPainter>
#include <QTextLayout>

namespace hosted {

void ShapedText::draw(QPainter& painter, QPointF topLeft) const
{
    for (const QGlyphRun& run : runs)
        painter.drawGlyphRun(topLeft, run);
}

const ShapedText& ShapedTextCache::shape(const QString& text, int face, const QFont& font)
{
    const QString key = QChar(char16_t(face)) + text;
    if (const ShapedText* cached = texts_.object(key))
        return *cached;
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    auto* shaped = new ShapedText{layout.glyphRuns()};
    if (line.isValid()) {
        shaped->width = line.naturalTextWidth();
        shaped->ascent = line.ascent();
        shaped->height = line.height();
    }
    texts_.insert(key, shaped);
    return *texts_.object(key);
}

} // namespace hosted
