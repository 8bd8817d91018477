#include "session/background_surface.h"
#include "session/terminal_window_view_controller.h"
#include "session/themed_panel.h"

#include "controller_test_support.h"
#include "wait_until.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The screen's pixel at a point of `widget`, as the display shows it (after composition).
QColor screenPixel(QWidget& widget, QPoint point)
{
    const QPoint global = widget.mapToGlobal(point);
    const QImage shot = widget.screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return shot.pixelColor(0, 0);
}

// Collects the paint events a widget receives.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }

    int paints = 0;
    QRegion painted;

    void clear()
    {
        paints = 0;
        painted = {};
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// A surface alone in a window, its middle under a fill through which the drift never shows
// and a 20-pixel margin left clear, as the tab's margins are nearly so.
class LoneSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        surface.resize(300, 200);
        surface.setCovers({{QRegion(middle), {QColor(10, 10, 10, 254)}}});
        surface.show();
        ASSERT_TRUE(waitUntil([&] { return surface.windowHandle()->isExposed(); }));
        processEventsFor(100);
        recorder.clear();
    }

    // Waits until the surface has moved to another colour, which takes at most ~0.3 s.
    bool colourMoves(int timeoutMs = 2000)
    {
        const EightBitColor before = surface.shownColor();
        return waitUntil([&] { return surface.shownColor() != before; }, timeoutMs);
    }

    const QRect middle{20, 20, 260, 160};
    BackgroundSurface surface;
    PaintRecorder recorder{surface};
};

TEST_F(LoneSurfaceTest, RepaintsOnlyWhereTheDriftShowsForEachColourStep)
{
    processEventsFor(2000);
    // About six 8-bit steps a second; a display-rate redraw would be 120 frames.
    EXPECT_GE(recorder.paints, 4);
    EXPECT_LE(recorder.paints, 30);
    EXPECT_FALSE(recorder.painted.intersects(middle.adjusted(1, 1, -1, -1)))
        << "the drift repainted cells it cannot change";
    EXPECT_TRUE(recorder.painted.contains(QPoint(5, 5)));
}

TEST_F(LoneSurfaceTest, DoesNothingWhileHiddenOrMinimised)
{
    surface.hide();
    processEventsFor(100);
    recorder.clear();
    const EightBitColor hiddenAt = surface.shownColor();
    processEventsFor(1500);
    EXPECT_EQ(recorder.paints, 0);
    EXPECT_EQ(surface.shownColor(), hiddenAt) << "the schedule kept running while hidden";

    surface.show();
    EXPECT_TRUE(colourMoves()) << "did not resume when shown";

    surface.showMinimized();
    processEventsFor(100);
    const EightBitColor minimisedAt = surface.shownColor();
    processEventsFor(1500);
    EXPECT_EQ(surface.shownColor(), minimisedAt) << "the schedule kept running while minimised";
}

// The X server reports a window wholly under another; Qt still calls it exposed.
TEST_F(LoneSurfaceTest, StopsWhileAnotherWindowCoversItWhollyAndResumesWhenUncovered)
{
    QWidget cover;
    cover.setWindowFlag(Qt::X11BypassWindowManagerHint);
    cover.setGeometry(surface.frameGeometry().adjusted(-10, -10, 10, 10));
    cover.show();
    cover.raise();
    ASSERT_TRUE(waitUntil([&] { return cover.windowHandle()->isExposed(); }));
    processEventsFor(300);
    const EightBitColor coveredAt = surface.shownColor();
    processEventsFor(1500);
    EXPECT_EQ(surface.shownColor(), coveredAt) << "the schedule kept running while covered";

    cover.hide();
    EXPECT_TRUE(colourMoves()) << "did not resume when uncovered";
}

class TabBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tab = fixture.openTab();
        surface = tab->findChild<BackgroundSurface*>(QStringLiteral("backgroundSurface"));
        ASSERT_NE(surface, nullptr);
    }

    ControllerFixture fixture;
    std::unique_ptr<TerminalWindowViewController> tab;
    BackgroundSurface* surface = nullptr;
};

// Moving a tab to another window (or merging windows) gives the surface a new top level.
TEST_F(TabBackgroundTest, KeepsDriftingInAnotherWindow)
{
    QWidget otherWindow;
    otherWindow.resize(700, 500);
    tab->setParent(&otherWindow);
    tab->setGeometry(otherWindow.rect());
    otherWindow.show();
    tab->show();
    for (int step = 0; step < 3; ++step) {
        const EightBitColor before = surface->shownColor();
        EXPECT_TRUE(waitUntil([&] { return surface->shownColor() != before; }, 2000));
    }
    tab->setParent(nullptr);
}

// What the display shows in the tab's margin is the surface's colour seen through the
// interface container: fully when the container is clear, 5 % of it through Green on Black.
TEST_F(TabBackgroundTest, ShowsThroughTheTranslucentInterface)
{
    ThemedPanel* interface = tab->findChild<ThemedPanel*>(QStringLiteral("interfaceContainer"));
    const QColor theme = interface->fillColor();
    // Tests share one X server and, without a window manager, windows open at the top left or
    // in the middle; this one is read in its right margin, moved to the screen's far corner.
    const QRect available = tab->screen()->geometry();
    tab->move(available.right() - tab->width() - 4, available.bottom() - tab->height() - 4);
    const QPoint margin(tab->width() - 4, tab->height() / 2);

    interface->setFillColor(Qt::transparent);
    processEventsFor(100);
    auto seen = [&] {
        const QColor pixel = screenPixel(*tab, margin);
        return EightBitColor{pixel.red(), pixel.green(), pixel.blue()};
    };
    ASSERT_TRUE(waitUntil([&] { return seen() == surface->shownColor(); }, 2000))
        << "screen " << seen()[0] << "," << seen()[1] << "," << seen()[2] << " surface "
        << surface->shownColor()[0] << "," << surface->shownColor()[1] << ","
        << surface->shownColor()[2];

    interface->setFillColor(theme);
    const auto expected = [&] { return colorSeenThrough(surface->shownColor(), {theme}); };
    EXPECT_TRUE(waitUntil([&] { return seen() == expected(); }, 2000))
        << "screen " << seen()[0] << "," << seen()[1] << "," << seen()[2] << " expected "
        << expected()[0] << "," << expected()[1] << "," << expected()[2];
}

} // namespace
