#include "session/background_covers.h"
#include "settings/terminal_theme.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// What the raster engine shows when it fills `layers` over an opaque `background`.
EightBitColor rasterised(const EightBitColor& background, const std::vector<QColor>& layers)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(background[0], background[1], background[2]));
    QPainter painter(&image);
    for (const QColor& layer : layers) {
        painter.fillRect(QRect(0, 0, 1, 1), layer);
    }
    painter.end();
    const QColor pixel = image.pixelColor(0, 0);
    return {pixel.red(), pixel.green(), pixel.blue()};
}

TEST(BackgroundCoversTest, SeesThroughFillsAsTheRasterEngineDraws)
{
    for (const TerminalTheme theme : {TerminalTheme::GreenOnBlack, TerminalTheme::Light,
             TerminalTheme::SolarizedDark, TerminalTheme::Paper}) {
        const QColor fill = background(theme);
        for (const EightBitColor& drift :
            {EightBitColor{2, 5, 10}, EightBitColor{18, 21, 31}, EightBitColor{255, 0, 128}}) {
            for (const std::vector<QColor>& layers :
                {std::vector<QColor>{fill}, std::vector<QColor>{fill, fill, fill}}) {
                EXPECT_EQ(colorSeenThrough(drift, layers), rasterised(drift, layers))
                    << "theme " << static_cast<int>(theme) << ", " << layers.size() << " layers";
            }
        }
    }
}

TEST(BackgroundCoversTest, AColourStepRepaintsOnlyTheCoversWhosePixelsItChanges)
{
    const QRect bounds(0, 0, 100, 100);
    const QRect inner(10, 10, 80, 80);
    const QColor fill = background(TerminalTheme::GreenOnBlack);
    const std::vector<BackgroundCover> covers{
        {QRegion(bounds) - QRegion(inner), {fill}}, {QRegion(inner), {fill, fill, fill}}};

    // Find a step of one channel that shows through one layer: most do not.
    EightBitColor before{10, 13, 20};
    EightBitColor after = before;
    while (colorSeenThrough(before, {fill}) == colorSeenThrough(after, {fill})) {
        ++after[2];
    }
    ASSERT_LT(after[2] - before[2], 40);
    EXPECT_EQ(regionChangedBy(bounds, covers, before, after), QRegion(bounds) - QRegion(inner));

    EightBitColor justBefore = after;
    --justBefore[2];
    EXPECT_TRUE(regionChangedBy(bounds, covers, before, justBefore).isEmpty());
    EXPECT_TRUE(regionChangedBy(bounds, covers, after, after).isEmpty());
    // Uncovered parts change with every step.
    EXPECT_EQ(
        regionChangedBy(bounds, {covers[1]}, before, justBefore), QRegion(bounds) - QRegion(inner));
}

} // namespace
