#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRawFont>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosted/shaped_text_cache.h"
#include "terminal/cell.h"
#include "terminal/modes.h"
#include "terminal/positions.h"
#include "terminal/selection.h"

class QPainter;

namespace term {
class LineView;
class Terminal;
} // namespace term

namespace hosted {

struct CellLook;

/// What one frame shows besides the cells: where the view is scrolled, the selection and how
/// the cursor looks.
struct FrameState {
    int64_t topLine = 0; ///< the absolute line in the view's top row
    int rows = 0;
    std::optional<term::SelectionRange> selection;
    bool cursorShown = false;
    bool cursorHollow = false; ///< the window does not have the keyboard focus
    /// The find bar's matches on the rows painted, and the one it is at, highlighted.
    std::vector<term::SelectionRange> searchMatches;
    std::optional<term::SelectionRange> currentMatch;
    /// The link under the pointer, underlined: these cells, and every cell that carries the OSC 8
    /// hyperlink number `linkHyperlink` (0 for none).
    std::optional<term::SelectionRange> linkCells;
    uint16_t linkHyperlink = 0;
};

/// Draws rows of a terminal's cells: backgrounds (the default one translucently, with the
/// alpha of the configured colour), text in the font's bold and italic faces, underline,
/// strike-through, inverse, dim, invisible, wide characters, the selection and the cursor.
class TerminalPainter {
public:
    static constexpr char32_t kFirstAscii = 0x20;
    static constexpr char32_t kLastAscii = 0x7E;
    static constexpr size_t kAsciiGlyphCount = kLastAscii - kFirstAscii + 1;

    /// The font and the cell size it is drawn in, at `devicePixelRatio` device pixels per pixel.
    void setFont(const QFont& font, QSizeF cell, qreal devicePixelRatio = 1);
    /// The alpha of the default foreground and background; their colours come from the terminal,
    /// where a program may change them.
    void setDefaultAlpha(int foregroundAlpha, int backgroundAlpha);
    /// The opaque colour behind the cells, if known: the translucent default background is then
    /// painted composed over it, opaquely, so nothing beneath needs painting first.
    void setBackdrop(std::optional<QColor> backdrop) { backdrop_ = backdrop; }
    /// The default background as painted: translucent, or composed over the backdrop.
    QColor defaultBackgroundOf(term::Rgb background) const;

    /// Paints visible rows [firstRow, lastRow] across `width` pixels.
    void paintRows(QPainter& painter, const term::Terminal& terminal, const FrameState& frame,
        int firstRow, int lastRow, qreal width) const;
    /// Paints the text an input method is composing over the cells from `cursor` on, underlined.
    void paintPreedit(QPainter& painter, const term::Terminal& terminal, const QRectF& cursor,
        const QString& text) const;
    /// Paints `area` outside the cells (below the last whole row) in the default background (the
    /// text colour in reverse video), continuing the coloured backgrounds of the last row.
    void paintMargin(QPainter& painter, const term::Terminal& terminal, const FrameState& frame,
        const QRectF& area) const;

private:
    QColor rowBackground(const term::Terminal& terminal) const;
    struct Colors {
        QColor foreground;
        QColor background;
        bool defaultBackground = false;
    };
    Colors colorsOf(const term::Terminal& terminal, const CellLook& look) const;
    struct RowCells;
    class SuccessiveColors;
    class LineSizeTransform;
    void paintRowBackground(QPainter& painter, const term::Terminal& terminal,
        const FrameState& frame, int row, qreal width) const;
    void paintRowText(QPainter& painter, const term::Terminal& terminal, const FrameState& frame,
        int row, qreal width) const;
    static void paintBox(
        QPainter& painter, char32_t codepoint, const QRectF& cell, const QColor& color);
    void paintCursor(
        QPainter& painter, const term::Terminal& terminal, const FrameState& frame, qreal y) const;
    // One face of the font (regular, bold, italic, bold italic) with the glyphs of printable ASCII
    // looked up once, so runs of ASCII text are drawn at the cell positions without shaping.
    struct Face {
        QFont font;
        QRawFont raw;
        std::array<quint32, kAsciiGlyphCount> asciiGlyphs{};
    };
    const Face& faceFor(uint8_t attributes) const;
    qreal baselineWithinCell(qreal ascent, qreal devicePixelRatio) const;
    static bool drawsAsGlyph(const term::Cell& cell, const Face& face);
    /// Draws a cell's cluster as one string from `left` on the baseline, or a colour emoji
    /// centred on its two cells.
    void paintCluster(QPainter& painter, const std::u32string& cluster, const term::Cell& cell,
        const Face& face, qreal left, qreal top) const;

    std::array<Face, 4> faces_;
    /// Colour emoji take this font, centred on their two cells (see color_emoji.h).
    std::optional<QFont> emojiFont_;
    QSizeF cell_;
    qreal ascent_ = 0;
    qreal underlineOffset_ = 1;
    qreal strikeOffset_ = 0;
    qreal lineWidth_ = 1;
    int foregroundAlpha_ = 255;
    int backgroundAlpha_ = 255;
    std::optional<QColor> backdrop_;
    mutable ShapedTextCache shapedTexts_;
    /// Where each cell of a run is from the run's first cell, and a run's glyphs as it is drawn.
    mutable std::vector<QPointF> cellOffsets_;
    mutable std::vector<quint32> runGlyphs_;
};

} // namespace hosted
