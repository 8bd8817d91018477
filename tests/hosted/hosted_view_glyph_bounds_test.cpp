// All a row's text paints stays on screen when only the rows beside it repaint, as when a program
// recolours the line under a file name: read back from the window's backing store, where the
// view's partial repaints land, and compared with the same glyphs drawn alone.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>

#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

namespace {

const QColor kText(230, 230, 230);
const QColor kBackground(0, 0, 0);

struct GlyphCase {
    int points;
    bool bold;
    const char* text;
    /// Whether the face's ink fits in the cell, so none of it may reach the rows beside.
    bool fitsItsRow;
};

class GlyphBoundsView {
public:
    explicit GlyphBoundsView(const GlyphCase& glyphs)
    {
        font.setPointSize(glyphs.points);
        view.setTerminalFont(font);
        view.setDefaultColors(kText, kBackground);
        view.resize(400, 200);
        view.show();
    }

    // Feeds `text` and waits until the window shows it.
    QImage showAfter(const QString& text)
    {
        const uint64_t frames = view.paintedFrames();
        view.feedText(text);
        waitUntil([&] { return view.paintedFrames() > frames; });
        processEventsFor(30);
        return view.screen()->grabWindow(view.winId()).toImage();
    }

    // The pixels of visible row `row`, across the first `columns` cells.
    QRect rowPixels(int row, int columns) const
    {
        const QSizeF cell = view.cellSize();
        return QRect(0, int(row * cell.height()), int(columns * cell.width()), int(cell.height()));
    }

    QFont font{QStringLiteral("DejaVu Sans Mono")};
    HostedTerminalView view;
};

// Mostly covered by the light grey text, over black or over a colour.
bool isInk(const QColor& color)
{
    return std::min({color.red(), color.green(), color.blue()}) > 64;
}

int inkIn(const QImage& image, const QRect& area)
{
    int pixels = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            pixels += isInk(image.pixelColor(x, y)) ? 1 : 0;
    }
    return pixels;
}

// The ink of `text`'s characters drawn one to a cell, each with its combining marks, in an image
// with room all round.
int inkAlone(QFont font, bool bold, const QString& text, QSizeF cell)
{
    font.setBold(bold);
    QImage image(int(cell.width() * (text.size() + 2)), int(cell.height() * 3),
        QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(kText);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    int column = 1;
    for (qsizetype start = 0; start < text.size(); ++column) {
        const qsizetype end = characters.toNextBoundary();
        painter.drawText(
            QPointF(column * cell.width(), 2 * cell.height()), text.mid(start, end - start));
        start = end;
    }
    painter.end();
    return inkIn(image, image.rect());
}

TEST(GlyphBounds, TextSurvivesARepaintOfOnlyTheRowsAboveAndBelowIt)
{
    const GlyphCase cases[] = {
        {18, false, "a_b_c", true},
        {21, false, "a_b_c", true},
        // The font's own baseline puts the bar a pixel below the cell.
        {16, false, "(|)", true},
        // The bold face's ink is taller than the cell.
        {9, true, "_|_$", false},
        // An accent reaching above the cell, a combining mark below it.
        {14, false, "\u01FA", false},
        {14, false, "a\u033B", false},
    };
    for (const GlyphCase& glyphs : cases) {
        SCOPED_TRACE(QStringLiteral("%1 pt %2").arg(glyphs.points).arg(glyphs.text).toStdString());
        GlyphBoundsView shown(glyphs);
        const QString text = QString::fromUtf8(glyphs.text);
        const int alone = inkAlone(shown.font, glyphs.bold, text, shown.view.cellSize());
        // The text on row 1, the cursor hidden and on row 2.
        shown.showAfter(QStringLiteral("\x1b[?25l\x1b[2;1H%1%2\x1b[0m\x1b[3;1H")
                            .arg(glyphs.bold ? QStringLiteral("\x1b[1m") : QString(), text));
        const QRect rows = shown.rowPixels(0, 8).united(shown.rowPixels(2, 8));
        // Row 2 takes a colour, then row 0; row 1 does not change, so it is not repainted.
        const QString blanks(8, u' ');
        QImage after = shown.showAfter(QStringLiteral("\x1b[42m%1\x1b[0m\x1b[3;1H").arg(blanks));
        EXPECT_EQ(inkIn(after, rows), alone) << "below";
        shown.showAfter(QStringLiteral("\x1b[1;1H"));
        after = shown.showAfter(QStringLiteral("\x1b[41m%1\x1b[0m\x1b[1;1H").arg(blanks));
        EXPECT_EQ(inkIn(after, rows), alone) << "above";
        if (!glyphs.fitsItsRow)
            continue;
        for (const int row : {0, 2}) {
            const QRect band = shown.rowPixels(row, 8);
            const QColor fill = after.pixelColor(band.topLeft());
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = band.left(); x <= band.right(); ++x)
                    ASSERT_EQ(after.pixelColor(x, y), fill)
                        << "row " << row << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
