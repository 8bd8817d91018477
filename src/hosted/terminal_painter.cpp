#include "hosted/terminal_painter.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>

#include <algorithm>

#include "hosted/box_drawing.h"
#include "hosted/color_emoji.h"
#include "hosted/raster_blend.h"
#include "terminal/terminal.h"

namespace hosted {

namespace {

constexpr int kRegular = 0;
constexpr int kBold = 1;
constexpr int kItalic = 2;
// The key of the colour emoji font's texts, beside the four faces'.
constexpr int kEmojiFace = 4;
constexpr qreal kDimFraction = 0.5;
const QColor kMatchBackground(0xE8, 0xC2, 0x5A);
const QColor kCurrentMatchBackground(0xFF, 0x8A, 0x1F);
const QColor kMatchForeground(0x10, 0x10, 0x10);

QColor toQColor(term::Rgb rgb, int alpha = 255)
{
    return QColor(rgb.red, rgb.green, rgb.blue, alpha);
}

QColor blend(const QColor& from, const QColor& to, qreal fraction)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * fraction,
        from.greenF() + (to.greenF() - from.greenF()) * fraction,
        from.blueF() + (to.blueF() - from.blueF()) * fraction, from.alphaF());
}

} // namespace

/// Whether a cell is part of a find-bar match, and of the current one.
enum class Found : uint8_t { No, Match, CurrentMatch };

struct CellLook {
    term::Cell cell;
    bool selected = false;
    bool reverseVideo = false;
    Found found = Found::No;
};

void TerminalPainter::setFont(const QFont& font, QSizeF cell, qreal devicePixelRatio)
{
    cell_ = cell;
    QString ascii;
    for (char32_t c = kFirstAscii; c <= kLastAscii; ++c)
        ascii += QChar(char16_t(c));
    for (int index = 0; index < int(faces_.size()); ++index) {
        Face& face = faces_[size_t(index)];
        face.font = font;
        face.font.setBold(index & kBold);
        face.font.setItalic(index & kItalic);
        face.raw = QRawFont::fromFont(face.font);
        const QList<quint32> glyphs = face.raw.glyphIndexesForString(ascii);
        for (size_t i = 0; i < face.asciiGlyphs.size(); ++i) {
            face.asciiGlyphs[i] = i < size_t(glyphs.size()) ? glyphs[qsizetype(i)] : 0;
        }
    }
    shapedTexts_.clear();
    cellOffsets_.clear();
    const QFontMetricsF metrics(font);
    ascent_ = baselineWithinCell(metrics.ascent() + metrics.leading() / 2, devicePixelRatio);
    underlineOffset_ = std::max(metrics.underlinePos(), 1.0);
    strikeOffset_ = metrics.strikeOutPos();
    lineWidth_ = std::max(metrics.lineWidth(), 1.0);
    emojiFont_ = colorEmojiFont(font, cell);
}

void TerminalPainter::paintCluster(QPainter& painter, const std::u32string& cluster,
    const term::Cell& cell, const Face& face, qreal left, qreal top) const
{
    if (!emojiFont_ || !isColorEmoji(cluster, cell.isWide())) {
        const ShapedText& shaped =
            shapedTexts_.shape(QString::fromUcs4(cluster.data(), qsizetype(cluster.size())),
                int(&face - faces_.data()), face.font);
        shaped.draw(painter, QPointF(left, top + ascent_ - shaped.ascent));
        return;
    }
    // One glyph for the whole sequence (ZWJ families, flags, skin tones), centred on its cells
    // and kept to them.
    const ShapedText& shaped = shapedTexts_.shape(colorEmojiText(cluster), kEmojiFace, *emojiFont_);
    const QRectF box(left, top, 2 * cell_.width(), cell_.height());
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    shaped.draw(painter,
        QPointF(left + (box.width() - shaped.width) / 2, top + (box.height() - shaped.height) / 2));
    painter.restore();
}

// The font's own baseline, on a device pixel as glyphs are drawn, moved as little as needed to keep
// the ink of printable ASCII in every face inside the cell: an underscore or a descender reaching
// into the row below would be drawn over that row's background. Where the ink is taller than the
// cell the baseline stays, as the glyphs reach out of the cell either way.
qreal TerminalPainter::baselineWithinCell(qreal ascent, qreal devicePixelRatio) const
{
    qreal inkTop = 0;
    qreal inkBottom = 0;
    QString ascii;
    for (char32_t c = kFirstAscii + 1; c <= kLastAscii; ++c)
        ascii += QChar(char16_t(c));
    for (const Face& face : faces_) {
        QRawFont raw = face.raw;
        if (!raw.isValid())
            continue;
        raw.setPixelSize(raw.pixelSize() * devicePixelRatio);
        for (const quint32 glyph : raw.glyphIndexesForString(ascii)) {
            const QRectF ink = raw.boundingRect(glyph);
            inkTop = std::min(inkTop, ink.top());
            inkBottom = std::max(inkBottom, ink.bottom());
        }
    }
    const qreal cellHeight = std::round(cell_.height() * devicePixelRatio);
    const qreal deepest = cellHeight - std::ceil(inkBottom);
    const qreal shallowest = -std::floor(inkTop);
    const qreal natural = std::round(ascent * devicePixelRatio);
    if (shallowest > deepest)
        return natural / devicePixelRatio;
    return std::clamp(natural, shallowest, deepest) / devicePixelRatio;
}

// Printable ASCII the face has a glyph for; anything else is drawn as text, with font fallback.
bool TerminalPainter::drawsAsGlyph(const term::Cell& cell, const Face& face)
{
    const char32_t c = cell.codepoint();
    return c >= kFirstAscii && c <= kLastAscii && !cell.hasCombiningMarks() && face.raw.isValid() &&
        face.asciiGlyphs[c - kFirstAscii] != 0;
}

void TerminalPainter::setDefaultAlpha(int foregroundAlpha, int backgroundAlpha)
{
    foregroundAlpha_ = foregroundAlpha;
    backgroundAlpha_ = backgroundAlpha;
}

const TerminalPainter::Face& TerminalPainter::faceFor(uint8_t attributes) const
{
    int face = kRegular;
    if (attributes & term::Bold)
        face |= kBold;
    if (attributes & term::Italic)
        face |= kItalic;
    return faces_[size_t(face)];
}

TerminalPainter::Colors TerminalPainter::colorsOf(
    const term::Terminal& terminal, const CellLook& look) const
{
    const term::Cell& cell = look.cell;
    const bool defaultForeground = cell.foreground().kind() == term::ColorKind::Default;
    const bool defaultBackground = cell.background().kind() == term::ColorKind::Default;
    // Bold text in one of the eight basic colours shows in its bright version, as in xterm.
    term::Color foregroundColor = cell.foreground();
    if (cell.has(term::Bold) && foregroundColor.kind() == term::ColorKind::Indexed &&
        foregroundColor.index() < 8) {
        foregroundColor = term::Color::indexed(uint8_t(foregroundColor.index() + 8));
    }
    QColor foreground = toQColor(
        terminal.resolve(foregroundColor, true), defaultForeground ? foregroundAlpha_ : 255);
    if (defaultForeground && cell.attributes() != 0) {
        // The colours a program chose for attributes (OSC 5, 106) replace the default
        // foreground; for reversed text, the colour that becomes its background.
        for (term::Attribute attribute :
            {term::Bold, term::Underline, term::Blink, term::Italic, term::Inverse}) {
            std::optional<term::Rgb> special;
            if (cell.has(attribute) && (special = terminal.specialColor(attribute))) {
                foreground = toQColor(*special, foregroundAlpha_);
                break;
            }
        }
    }
    QColor background = toQColor(terminal.resolve(cell.background(), false));
    // A selection shows in reverse unless the program chose its colours (OSC 17 and 19).
    const std::optional<term::Rgb> selectionBackground =
        look.selected ? terminal.selectionBackground() : std::nullopt;
    const bool selectionInverts = look.selected && !selectionBackground;
    const bool inverse = (cell.has(term::Inverse) != selectionInverts) != look.reverseVideo;
    if (inverse) {
        std::swap(foreground, background);
        foreground.setAlpha(255);
    } else if (defaultBackground) {
        background.setAlpha(backgroundAlpha_);
    }
    if (selectionBackground)
        background = toQColor(*selectionBackground);
    if (look.selected) {
        if (auto selectionForeground = terminal.selectionForeground())
            foreground = toQColor(*selectionForeground);
    }
    if (cell.has(term::Dim))
        foreground = blend(foreground, background, kDimFraction);
    if (look.found != Found::No) {
        return Colors{kMatchForeground,
            look.found == Found::CurrentMatch ? kCurrentMatchBackground : kMatchBackground, false};
    }
    return Colors{foreground, background, !inverse && defaultBackground && !selectionBackground};
}

/// The colours of cells one after another, worked out again only where a cell looks unlike the
/// one before it: a row's cells mostly come in runs of one style.
class TerminalPainter::SuccessiveColors {
public:
    SuccessiveColors(const TerminalPainter& painter, const term::Terminal& terminal)
        : painter_(painter), terminal_(terminal)
    {}

    const Colors& of(const CellLook& look)
    {
        if (!known_ || !sameColors(last_, look)) {
            colors_ = painter_.colorsOf(terminal_, look);
            last_ = look;
            known_ = true;
        }
        return colors_;
    }

private:
    static bool sameColors(const CellLook& a, const CellLook& b)
    {
        return a.cell.foreground() == b.cell.foreground() &&
            a.cell.background() == b.cell.background() &&
            a.cell.attributes() == b.cell.attributes() && a.selected == b.selected &&
            a.reverseVideo == b.reverseVideo && a.found == b.found;
    }

    const TerminalPainter& painter_;
    const term::Terminal& terminal_;
    bool known_ = false;
    CellLook last_;
    Colors colors_;
};

void TerminalPainter::paintRows(QPainter& painter, const term::Terminal& terminal,
    const FrameState& frame, int firstRow, int lastRow, qreal width) const
{
    const int first = std::max(firstRow, 0);
    const int last = std::min(lastRow, frame.rows - 1);
    for (int row = first; row <= last; ++row)
        paintRowBackground(painter, terminal, frame, row, width);
    // The text goes over every background, and the rows either side of those painted draw
    // theirs again (clipped by the caller to what is being painted): a glyph reaching past its
    // row, such as an accent or a fallback font's tall glyph, stays drawn when only its
    // neighbour repaints.
    for (int row = std::max(first - 1, 0); row <= std::min(last + 1, frame.rows - 1); ++row)
        paintRowText(painter, terminal, frame, row, width);
    const int cursorRow = int(terminal.cursorPosition().line - frame.topLine);
    if (frame.cursorShown && cursorRow >= first && cursorRow <= last)
        paintCursor(painter, terminal, frame, cursorRow * cell_.height());
}

QColor TerminalPainter::rowBackground(const term::Terminal& terminal) const
{
    if (terminal.modes().reverseVideo)
        return toQColor(terminal.defaultForeground());
    return defaultBackgroundOf(terminal.defaultBackground());
}

QColor TerminalPainter::defaultBackgroundOf(term::Rgb background) const
{
    const QColor translucent = toQColor(background, backgroundAlpha_);
    return backdrop_ ? blendedOver(*backdrop_, translucent) : translucent;
}

void TerminalPainter::paintMargin(QPainter& painter, const term::Terminal& terminal,
    const FrameState& frame, const QRectF& area) const
{
    painter.fillRect(area, rowBackground(terminal));
    // A background the program erased or wrote the last row with runs on into the margin, so a
    // full-screen program's colour reaches the window's edge.
    const std::optional<term::LineView> view = terminal.line(frame.topLine + frame.rows - 1);
    if (!view)
        return;
    const qreal w = cell_.width();
    SuccessiveColors colorsOfCells(*this, terminal);
    for (int column = 0; column < view->columns(); ++column) {
        const Colors& colors =
            colorsOfCells.of(CellLook{view->cell(column), false, terminal.modes().reverseVideo});
        if (colors.defaultBackground)
            continue;
        const qreal right = column == view->columns() - 1 ? area.right() + 1 : (column + 1) * w;
        painter.fillRect(
            QRectF(column * w, area.top(), right - column * w, area.height()), colors.background);
    }
}

void TerminalPainter::paintPreedit(QPainter& painter, const term::Terminal& terminal,
    const QRectF& cursor, const QString& text) const
{
    const Face& face = faces_[kRegular];
    const qreal width = std::max(QFontMetricsF(face.font).horizontalAdvance(text), cursor.width());
    const QRectF box(cursor.topLeft(), QSizeF(width, cursor.height()));
    painter.fillRect(box, toQColor(terminal.defaultBackground()));
    const QColor foreground = toQColor(terminal.defaultForeground());
    painter.setFont(face.font);
    painter.setPen(foreground);
    painter.drawText(QPointF(box.left(), box.top() + ascent_), text);
    painter.fillRect(
        QRectF(box.left(), box.top() + ascent_ + underlineOffset_, width, lineWidth_), foreground);
}

// Where a row's cells are, and how each of them looks in this frame.
struct TerminalPainter::RowCells {
    const term::Terminal& terminal;
    const FrameState& frame;
    int64_t line;
    term::LineView view;

    CellLook lookAt(int column) const
    {
        const term::AbsPos at{line, column};
        const bool selected = frame.selection && frame.selection->contains(at);
        Found found = Found::No;
        if (frame.currentMatch && frame.currentMatch->contains(at)) {
            found = Found::CurrentMatch;
        } else if (std::any_of(frame.searchMatches.begin(), frame.searchMatches.end(),
                       [&](const term::SelectionRange& match) { return match.contains(at); })) {
            found = Found::Match;
        }
        return CellLook{view.cell(column), selected, terminal.modes().reverseVideo, found};
    }
};

/// While it lives, the painter draws a double-size line as its left half stretched to the row's
/// width, or the top or bottom half of its characters at twice the height, clipped to the row.
class TerminalPainter::LineSizeTransform {
public:
    LineSizeTransform(QPainter& painter, term::LineSize size, qreal y, QSizeF cell, qreal width)
        : painter_(painter), active_(size != term::LineSize::Single)
    {
        if (!active_)
            return;
        painter.save();
        painter.setClipRect(QRectF(0, y, width, cell.height()), Qt::IntersectClip);
        const bool doubleHeight = size != term::LineSize::DoubleWidth;
        painter.translate(0, y);
        painter.scale(2, doubleHeight ? 2 : 1);
        painter.translate(
            0, -y - (size == term::LineSize::DoubleHeightBottom ? cell.height() / 2 : 0));
    }
    ~LineSizeTransform()
    {
        if (active_)
            painter_.restore();
    }
    LineSizeTransform(const LineSizeTransform&) = delete;
    LineSizeTransform& operator=(const LineSizeTransform&) = delete;

private:
    QPainter& painter_;
    bool active_;
};

void TerminalPainter::paintRowBackground(QPainter& painter, const term::Terminal& terminal,
    const FrameState& frame, int row, qreal width) const
{
    const qreal y = row * cell_.height();
    const qreal w = cell_.width();
    const bool reverseVideo = terminal.modes().reverseVideo;
    painter.fillRect(QRectF(0, y, width, cell_.height()), rowBackground(terminal));
    const int64_t line = frame.topLine + row;
    const std::optional<term::LineView> view = terminal.line(line);
    if (!view)
        return;
    const LineSizeTransform transform(painter, view->lineSize(), y, cell_, width);
    const RowCells cells{terminal, frame, line, *view};
    SuccessiveColors colorsOfCells(*this, terminal);
    const int columns = view->columns();
    // One fill for each run of cells with the same colour; the last column's runs on to the right
    // edge of the text area.
    int runStart = 0;
    std::optional<QColor> runColor;
    const auto endRun = [&](int end) {
        if (runColor) {
            const qreal right = end == columns ? std::max(width, columns * w) : end * w;
            painter.fillRect(
                QRectF(runStart * w, y, right - runStart * w, cell_.height()), *runColor);
        }
    };
    for (int column = 0; column < columns; ++column) {
        const Colors& colors = colorsOfCells.of(cells.lookAt(column));
        std::optional<QColor> color;
        if (!colors.defaultBackground || reverseVideo)
            color = colors.background;
        if (color != runColor) {
            endRun(column);
            runStart = column;
            runColor = color;
        }
    }
    endRun(columns);
}

void TerminalPainter::paintRowText(QPainter& painter, const term::Terminal& terminal,
    const FrameState& frame, int row, qreal width) const
{
    const qreal y = row * cell_.height();
    const qreal w = cell_.width();
    const int64_t line = frame.topLine + row;
    const std::optional<term::LineView> view = terminal.line(line);
    if (!view)
        return;
    const int columns = view->columns();
    const LineSizeTransform transform(painter, view->lineSize(), y, cell_, width);
    const RowCells cells{terminal, frame, line, *view};
    SuccessiveColors colorsOfCells(*this, terminal);
    const qreal baseline = y + ascent_;
    // Each glyph of a run sits at its cell: the offsets from a run's first cell are the same for
    // every run, so they are kept, and a run's glyphs are gathered in a kept buffer.
    for (auto offset = qsizetype(cellOffsets_.size()); offset < columns; ++offset)
        cellOffsets_.push_back(QPointF(qreal(offset) * w, 0));
    runGlyphs_.resize(size_t(columns));
    QGlyphRun run;
    for (int column = 0; column < columns;) {
        const CellLook look = cells.lookAt(column);
        const term::Cell& cell = look.cell;
        const bool blankWithoutLines =
            cell.codepoint() == U' ' && !cell.has(term::Underline) && !cell.has(term::Strike);
        if (cell.isEmpty() || cell.isPlaceholder() || cell.has(term::Invisible) ||
            blankWithoutLines) {
            ++column;
            continue;
        }
        const Colors& colors = colorsOfCells.of(look);
        const Face& face = faceFor(cell.attributes());
        int end = column + 1;
        painter.setPen(colors.foreground);
        if (isBoxDrawing(cell.codepoint()) && !cell.hasCombiningMarks()) {
            paintBox(painter, cell.codepoint(), QRectF(column * w, y, w, cell_.height()),
                colors.foreground);
            if (cell.isWide())
                end = column + 2;
        } else if (drawsAsGlyph(cell, face)) {
            // A run of cells that look the same, each glyph at its cell.
            for (end = column; end < columns; ++end) {
                const CellLook next = end == column ? look : cells.lookAt(end);
                if (end > column &&
                    (!drawsAsGlyph(next.cell, face) || next.cell.style() != cell.style() ||
                        next.selected != look.selected || next.found != look.found)) {
                    break;
                }
                runGlyphs_[size_t(end - column)] =
                    face.asciiGlyphs[next.cell.codepoint() - kFirstAscii];
            }
            run.setRawFont(face.raw);
            run.setRawData(runGlyphs_.data(), cellOffsets_.data(), end - column);
            painter.drawGlyphRun(QPointF(column * w, baseline), run);
        } else {
            paintCluster(painter, view->codepoints(column), cell, face, column * w, y);
            if (cell.isWide())
                end = column + 2;
        }
        const qreal runWidth = (end - column) * w;
        if (cell.has(term::Underline)) {
            painter.fillRect(QRectF(column * w, baseline + underlineOffset_, runWidth, lineWidth_),
                colors.foreground);
        }
        if (cell.has(term::Strike)) {
            painter.fillRect(QRectF(column * w, baseline - strikeOffset_, runWidth, lineWidth_),
                colors.foreground);
        }
        column = end;
    }

    if (frame.linkCells || frame.linkHyperlink != 0) {
        for (int column = 0; column < columns; ++column) {
            const CellLook look = cells.lookAt(column);
            const bool inLink = (frame.linkCells && frame.linkCells->contains({line, column})) ||
                (frame.linkHyperlink != 0 && look.cell.hyperlink() == frame.linkHyperlink);
            if (inLink) {
                painter.fillRect(QRectF(column * w, baseline + underlineOffset_, w, lineWidth_),
                    colorsOf(terminal, look).foreground);
            }
        }
    }
}

void TerminalPainter::paintBox(
    QPainter& painter, char32_t codepoint, const QRectF& cell, const QColor& color)
{
    // Whole pixels, so that neighbouring cells share their edges exactly.
    const QPoint topLeft(int(std::lround(cell.left())), int(std::lround(cell.top())));
    const QPoint bottomRight(
        int(std::lround(cell.right())) - 1, int(std::lround(cell.bottom())) - 1);
    const BoxShape shape = boxShape(codepoint, QRect(topLeft, bottomRight));
    QColor fill = color;
    fill.setAlpha(color.alpha() * shape.alpha / 255);
    for (const QRect& rect : shape.rects)
        painter.fillRect(rect, fill);
    if (shape.fill.isEmpty() && shape.stroke.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!shape.fill.isEmpty())
        painter.fillPath(shape.fill, fill);
    if (!shape.stroke.isEmpty())
        painter.strokePath(
            shape.stroke, QPen(fill, lightLineWidth(bottomRight.y() - topLeft.y() + 1)));
    painter.restore();
}

void TerminalPainter::paintCursor(
    QPainter& painter, const term::Terminal& terminal, const FrameState& frame, qreal y) const
{
    const term::Cursor cursor = terminal.cursor();
    const int64_t line = terminal.cursorPosition().line;
    const std::optional<term::LineView> view = terminal.line(line);
    const term::Cell cell = view ? view->cell(cursor.column) : term::Cell();
    const qreal w = cell_.width() * (cell.isWide() ? 2 : 1);
    const QRectF box(cursor.column * cell_.width(), y, w, cell_.height());
    const QColor color = toQColor(terminal.cursorColor());
    if (frame.cursorHollow) {
        painter.setPen(QPen(color, lineWidth_));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            box.adjusted(lineWidth_ / 2, lineWidth_ / 2, -lineWidth_ / 2, -lineWidth_ / 2));
        return;
    }
    switch (cursor.shape) {
    case term::CursorShape::Block: {
        painter.fillRect(box, color);
        if (cell.isEmpty() || cell.isPlaceholder() || !view)
            return;
        const CellLook look{cell, false, terminal.modes().reverseVideo};
        QColor text = colorsOf(terminal, look).background;
        text.setAlpha(255);
        painter.setPen(text);
        paintCluster(painter, view->codepoints(cursor.column), cell, faceFor(cell.attributes()),
            box.left(), y);
        return;
    }
    case term::CursorShape::Underline:
        painter.fillRect(
            QRectF(box.left(), box.bottom() - 2 * lineWidth_, w, 2 * lineWidth_), color);
        return;
    case term::CursorShape::Bar:
        painter.fillRect(QRectF(box.left(), y, 2 * lineWidth_, cell_.height()), color);
        return;
    }
}

} // namespace hosted
