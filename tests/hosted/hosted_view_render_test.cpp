// What the view paints: rendered into an image and read back pixel by pixel.
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

namespace {

struct RenderedView : ::testing::Test {
    HostedTerminalView view;
    void SetUp() override
    {
        view.resize(400, 200);
        view.show();
    }
    QImage render()
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // The pixel in the middle of a cell.
    QColor cellColor(const QImage& image, int column, int row) const
    {
        const QSizeF cell = view.cellSize();
        return image.pixelColor(
            int((column + 0.5) * cell.width()), int((row + 0.5) * cell.height()));
    }
};

TEST_F(RenderedView, DefaultBackgroundKeepsItsAlphaSoWhatIsBehindShowsThrough)
{
    view.setDefaultColors(QColor(200, 200, 200), QColor(0, 0, 255, 128));
    const QImage image = render();
    const QColor background = cellColor(image, 5, 3);
    EXPECT_NEAR(background.alpha(), 128, 2);
    EXPECT_NEAR(background.blue(), 255, 2);
    const QColor belowTheRows = image.pixelColor(10, view.height() - 1);
    EXPECT_NEAR(belowTheRows.alpha(), 128, 2);
}

TEST_F(RenderedView, CellBackgroundsUsePaletteAndDirectColoursOpaquely)
{
    view.setDefaultColors(Qt::white, QColor(0, 0, 0, 100));
    view.feedText("\x1b[41m \x1b[48;5;21m \x1b[48;2;10;200;30m \x1b[7m \x1b[0m");
    // Leave the cursor elsewhere, so it does not cover the cells.
    view.feedText("\r\n");
    const QImage image = render();
    EXPECT_EQ(cellColor(image, 0, 0), QColor(205, 0, 0)); // ANSI red
    EXPECT_EQ(cellColor(image, 1, 0), QColor(0, 0, 255)); // palette entry 21
    EXPECT_EQ(cellColor(image, 2, 0), QColor(10, 200, 30)); // 24-bit
    EXPECT_EQ(cellColor(image, 3, 0), QColor(Qt::white)); // inverse: the foreground
}

TEST_F(RenderedView, DoubleSizeLinesAreDrawnAtTheirSize)
{
    view.setDefaultColors(Qt::white, QColor(0, 0, 0));
    // A red cell then a blue one on a double-width line, and on the two halves of a
    // double-height pair; a normal line below for comparison.
    const char* pair = "\x1b[41m \x1b[44m \x1b[0m";
    view.feedText(QString("\x1b#6") + pair + "\r\n\x1b#3" + pair + "\r\n\x1b#4" + pair + "\r\n" +
        pair + "\r\n");
    const QImage image = render();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(cellColor(image, 1, row), QColor(205, 0, 0)); // the red cell takes two
        EXPECT_EQ(cellColor(image, 2, row), QColor(0, 0, 238));
        EXPECT_EQ(cellColor(image, 3, row), QColor(0, 0, 238));
    }
    EXPECT_EQ(cellColor(image, 1, 3), QColor(0, 0, 238));
    EXPECT_EQ(cellColor(image, 2, 3), QColor(0, 0, 0));
}

TEST_F(RenderedView, TextIsDrawnInItsColourWithinItsCellAndUnderlinesCoverBlanks)
{
    view.setDefaultColors(Qt::white, Qt::black);
    view.feedText("\x1b[38;2;255;0;0mM\x1b[0m \x1b[4;38;2;0;255;0m  \x1b[0m\r\n");
    const QImage image = render();
    const QSizeF cell = view.cellSize();
    // Glyphs are antialiased: count the pixels where the colour clearly dominates.
    const auto countInCell = [&](int column, int channel) {
        int count = 0;
        for (int y = 0; y < int(cell.height()); ++y) {
            for (int x = int(column * cell.width()); x < int((column + 1) * cell.width()); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                const int channels[] = {pixel.red(), pixel.green(), pixel.blue()};
                count += channels[channel] > 128 &&
                    pixel.red() + pixel.green() + pixel.blue() - channels[channel] < 64;
            }
        }
        return count;
    };
    constexpr int kRed = 0;
    constexpr int kGreen = 1;
    EXPECT_GT(countInCell(0, kRed), 3);
    EXPECT_EQ(countInCell(1, kRed), 0);
    EXPECT_GE(countInCell(2, kGreen), int(cell.width()) - 1);
    EXPECT_GE(countInCell(3, kGreen), int(cell.width()) - 1);
}

TEST_F(RenderedView, BoldInABasicColourDrawsItsBrightVersion)
{
    view.setDefaultColors(Qt::white, Qt::black);
    // Full blocks fill their cells, so each cell shows exactly its text colour.
    view.feedText(
        "\x1b[31m\u2588\x1b[1m\u2588\x1b[0;1;91m\u2588\x1b[0;1;38;2;1;2;3m\u2588\x1b[0m\r\n");
    const QImage image = render();
    EXPECT_EQ(cellColor(image, 0, 0), QColor(205, 0, 0));
    EXPECT_EQ(cellColor(image, 1, 0), QColor(255, 0, 0));
    EXPECT_EQ(cellColor(image, 2, 0), QColor(255, 0, 0));
    EXPECT_EQ(cellColor(image, 3, 0), QColor(1, 2, 3));
}

TEST_F(RenderedView, TheScrollBarTakesTheTerminalsColours)
{
    view.setDefaultColors(QColor(200, 200, 200), QColor(10, 20, 30, 240));
    for (int i = 0; i < 200; ++i)
        view.feedText("line\r\n");
    QScrollBar* bar = view.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    const QImage image = bar->grab().toImage();
    // The style shades trough and handle, but on a dark theme hardly a pixel of the bar is light
    // (a light bar has them all).
    int light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            light += image.pixelColor(x, y).lightness() > 160;
    }
    EXPECT_LT(light, image.width());
}

TEST_F(RenderedView, TheBellFlashesTheViewBriefly)
{
    view.setDefaultColors(Qt::white, Qt::black);
    view.feedText("\r\n\a");
    ASSERT_TRUE(view.isBellFlashing());
    const QColor flashed = cellColor(render(), 5, 3);
    EXPECT_GT(flashed.red(), 40);
    EXPECT_LT(flashed.red(), 100);
    ASSERT_TRUE(waitUntil([&] { return !view.isBellFlashing(); }, 1000));
    EXPECT_EQ(cellColor(render(), 5, 3), QColor(Qt::black));
}

TEST_F(RenderedView, TheMarginTakesReverseVideoAndTheErasedBackground)
{
    view.setDefaultColors(Qt::white, Qt::black);
    const int belowTheRows = view.height() - 1;
    ASSERT_GT(view.height(), view.rows() * view.cellSize().height() + 1);
    EXPECT_EQ(render().pixelColor(10, belowTheRows), QColor(Qt::black));
    view.feedText("\x1b[?5h"); // reverse video
    EXPECT_EQ(render().pixelColor(10, belowTheRows), QColor(Qt::white));
    view.feedText("\x1b[?5l\x1b[44m\x1b[2J\x1b[H"); // erased in blue
    const QImage image = render();
    EXPECT_EQ(image.pixelColor(10, belowTheRows), cellColor(image, 3, 3));
    EXPECT_EQ(cellColor(image, 3, 3), QColor(0, 0, 238));
}

TEST_F(RenderedView, SelectedCellsAreHighlighted)
{
    view.setDefaultColors(Qt::white, Qt::black);
    view.feedText("a    b\r\n");
    const int64_t line = view.liveScreenTopLine();
    view.selectRange(term::SelectionRange{{line, 1}, {line, 3}});
    const QImage image = render();
    // Written blanks, so no glyph covers the pixels looked at.
    EXPECT_EQ(cellColor(image, 1, 0), QColor(Qt::white));
    EXPECT_EQ(cellColor(image, 2, 0), QColor(Qt::white));
    EXPECT_EQ(cellColor(image, 3, 0), QColor(Qt::black));
}

TEST_F(RenderedView, CursorIsABlockWithFocusAndHollowWithout)
{
    view.setDefaultColors(Qt::white, Qt::black);
    view.feedText("\x1b[2;3H");
    const QImage image = render();
    const QSizeF cell = view.cellSize();
    // The view has no focus here: the cell's edge is drawn, its middle is not.
    EXPECT_EQ(cellColor(image, 2, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(int(2 * cell.width()), int(1.5 * cell.height())), QColor(Qt::white));
}

TEST_F(RenderedView, SelectionShowsInReverseOrInTheColoursTheProgramChose)
{
    view.setDefaultColors(Qt::white, Qt::black);
    view.feedText("  \r\n");
    view.selectRange({{0, 0}, {0, 2}});
    EXPECT_EQ(cellColor(render(), 0, 0), QColor(Qt::white)); // reversed: the foreground
    view.feedText("\x1b]17;#123456\x07");
    ASSERT_TRUE(view.hasSelection());
    EXPECT_EQ(cellColor(render(), 0, 0), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(cellColor(render(), 3, 0), QColor(Qt::black)); // outside the selection
}

TEST_F(RenderedView, SpecialColoursReplaceTheDefaultForegroundOnceEnabled)
{
    view.setDefaultColors(Qt::white, Qt::black);
    // Reversed blanks show their foreground as the cell's colour.
    view.feedText("\x1b]5;0;#ff0000\x07\x1b[1;7m  \x1b[m\x1b[7;31m  \x1b[m\r\n");
    EXPECT_EQ(cellColor(render(), 0, 0), QColor(Qt::white)); // set but not enabled
    view.feedText("\x1b]106;0;1\x07");
    EXPECT_EQ(cellColor(render(), 0, 0), QColor(Qt::red));
    EXPECT_EQ(cellColor(render(), 2, 0), QColor(205, 0, 0)); // a chosen foreground stays
}

} // namespace
