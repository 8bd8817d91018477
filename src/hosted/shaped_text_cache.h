#pragma once

#include <QCache>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

namespace hosted {

/// A short text laid out on one line, with font fallback, as glyph runs.
struct ShapedText {
    /// Positioned from the line's top left at (0, 0).
    QList<QGlyphRun> runs;
    qreal width = 0;
    qreal ascent = 0;
    qreal height = 0;

    /// Draws the runs with the line's top left at `topLeft`, in the painter's pen.
    void draw(QPainter& painter, QPointF topLeft) const;
};

/// The text of single cells (a character with its combining marks, a wide character, an emoji)
/// shaped once and kept for the cells that show the same text in the same face again: laying it
/// out costs far more than drawing its glyphs. It holds the most recently used texts, up to a
/// bound.
class ShapedTextCache {
public:
    explicit ShapedTextCache(int capacity = 4096) : texts_(capacity) {}

    /// Forgets every text, as when the font changes.
    void clear() { texts_.clear(); }
    /// `text` shaped in `font`, which is the face numbered `face`.
    const ShapedText& shape(const QString& text, int face, const QFont& font);

private:
    QCache<QString, ShapedText> texts_;
};

} // namespace hosted
