// Emoji are drawn from the colour emoji font, one glyph per cluster, within their two cells.
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"

namespace {

struct EmojiCells {
    int colourful = 0; ///< pixels of a clear hue (not grey, not the text colour)
    int inked = 0; ///< pixels that differ from the background
    int spilled = 0; ///< inked pixels in the cell after the two
};

// How row `row`'s first two cells, and the third, are covered, on a black background with white
// text, in the view's pixels.
EmojiCells measure(const QImage& image, QSizeF cell, int row)
{
    EmojiCells found;
    const int top = int(std::ceil(row * cell.height()));
    const int bottom = int(std::floor((row + 1) * cell.height()));
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < int(std::floor(3 * cell.width())); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == Qt::black)
                continue;
            if (x >= int(std::ceil(2 * cell.width()))) {
                ++found.spilled;
                continue;
            }
            ++found.inked;
            const int spread = std::max({pixel.red(), pixel.green(), pixel.blue()}) -
                std::min({pixel.red(), pixel.green(), pixel.blue()});
            if (spread > 80)
                ++found.colourful;
        }
    }
    return found;
}

// The first two cells of row `row`, for comparing two drawings.
QImage twoCells(const QImage& image, QSizeF cell, int row)
{
    return image.copy(0, int(std::ceil(row * cell.height())), int(std::floor(2 * cell.width())),
        int(std::floor(cell.height())));
}

TEST(Emoji, ColourEmojiTakeTwoCellsAndSequencesOneGlyph)
{
    for (const int points : {10, 18}) {
        SCOPED_TRACE(points);
        HostedTerminalView view;
        showForPixels(view, points, QSize(600, 400));
        // One cluster at the start of each row; the cursor waits on the last row.
        view.feedText(QString::fromUtf8("😀\r\n"
                                        "👨‍👩‍👧\r\n"
                                        "👨\r\n"
                                        "🇩🇪\r\n"
                                        "❤️\r\n"
                                        "中\r\n"
                                        "🏳️‍🌈\r\n" // VS16 inside a ZWJ sequence
                                        "🏳️\r\n"
                                        "1️⃣\r\n"));
        QImage image(view.size(), QImage::Format_RGB32);
        view.render(&image);
        const QSizeF cell = view.cellSize();

        for (const int row : {0, 1, 3, 4, 6, 8}) {
            SCOPED_TRACE(row);
            const EmojiCells emoji = measure(image, cell, row);
            EXPECT_GT(emoji.inked, int(cell.width() * cell.height() / 2));
            EXPECT_EQ(emoji.spilled, 0);
            // The family and the keycap are drawn in greys and pale blue in some versions.
            if (row != 1 && row != 8) {
                EXPECT_GT(emoji.colourful, int(cell.width() * cell.height() / 4));
            }
        }
        EXPECT_NE(twoCells(image, cell, 1), twoCells(image, cell, 2))
            << "the family is one glyph, not its first member";
        const EmojiCells rainbow = measure(image, cell, 6);
        EXPECT_GT(rainbow.colourful, rainbow.inked * 3 / 5)
            << "the rainbow flag is one glyph, not a white flag beside a rainbow";
        const EmojiCells han = measure(image, cell, 5);
        EXPECT_GT(han.inked, 0);
        EXPECT_EQ(han.colourful, 0) << "CJK stays in the text font";
    }
}

} // namespace
