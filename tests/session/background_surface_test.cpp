#include "session/background_surface.h"
#include "session/opengl_availability.h"
#include "session/terminal_window_view_controller.h"
#include "session/themed_panel.h"

#include "controller_test_support.h"
#include "wait_until.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

// The screen's pixel at a point of `widget`, as the display shows it (after composition).
QColor screenPixel(QWidget& widget, QPoint point)
{
    const QPoint global = widget.mapToGlobal(point);
    const QImage shot = widget.screen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return shot.pixelColor(0, 0);
}

class BackgroundSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openGLContextAvailable()) << "this test needs an X server with OpenGL";
        tab = fixture.openTab();
        surface = tab->findChild<BackgroundSurface*>(QStringLiteral("backgroundSurface"));
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(waitUntil([&] { return surface->framesDrawn() > 0; }));
    }

    ControllerFixture fixture;
    std::unique_ptr<TerminalWindowViewController> tab;
    BackgroundSurface* surface = nullptr;
};

TEST_F(BackgroundSurfaceTest, FillsTheTabBehindTheInterface)
{
    ThemedPanel* interface = tab->findChild<ThemedPanel*>(QStringLiteral("interfaceContainer"));
    EXPECT_EQ(surface->geometry(), tab->rect());
    EXPECT_EQ(interface->geometry(), tab->rect());
    const QObjectList& stacking = tab->children();
    EXPECT_LT(stacking.indexOf(surface), stacking.indexOf(interface));

    tab->resize(640, 420);
    EXPECT_TRUE(waitUntil([&] { return surface->geometry() == QRect(0, 0, 640, 420); }));
}

// Moving a tab to another window (or merging windows) gives the surface a new top level.
TEST_F(BackgroundSurfaceTest, KeepsDrawingInAnotherWindow)
{
    QWidget otherWindow;
    otherWindow.resize(700, 500);
    tab->setParent(&otherWindow);
    tab->setGeometry(otherWindow.rect());
    otherWindow.show();
    tab->show();
    const std::uint64_t before = surface->framesDrawn();
    EXPECT_TRUE(waitUntil([&] { return surface->framesDrawn() > before + 2; }));
    tab->setParent(nullptr);
}

// What the display shows in the tab's margin is the surface's colour seen through the
// interface container: fully when the container is clear, 5 % of it through Green on Black.
TEST_F(BackgroundSurfaceTest, ShowsThroughTheTranslucentInterface)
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
        return std::array{pixel.red(), pixel.green(), pixel.blue()};
    };
    ASSERT_TRUE(waitUntil([&] { return seen() == surface->shownColor(); }, 2000))
        << "screen " << seen()[0] << "," << seen()[1] << "," << seen()[2] << " surface "
        << surface->shownColor()[0] << "," << surface->shownColor()[1] << ","
        << surface->shownColor()[2];

    interface->setFillColor(theme);
    processEventsFor(100);
    const auto shown = surface->shownColor();
    const QColor pixel = screenPixel(*tab, margin);
    EXPECT_NEAR(pixel.redF(),
        theme.redF() * theme.alphaF() + shown[0] / 255.0 * (1 - theme.alphaF()), 1.5 / 255);
    EXPECT_NEAR(pixel.blueF(),
        theme.blueF() * theme.alphaF() + shown[2] / 255.0 * (1 - theme.alphaF()), 1.5 / 255);
}

TEST_F(BackgroundSurfaceTest, RedrawsOnlyForAColourStepAndNotWhileHiddenOrMinimised)
{
    const std::uint64_t before = surface->framesDrawn();
    processEventsFor(2000);
    const std::uint64_t drawn = surface->framesDrawn() - before;
    // The colour takes about six 8-bit steps a second; a display-rate redraw would be 120 frames.
    EXPECT_GE(drawn, 4U);
    EXPECT_LE(drawn, 30U);

    tab->hide();
    processEventsFor(100);
    const std::uint64_t hidden = surface->framesDrawn();
    processEventsFor(1500);
    EXPECT_EQ(surface->framesDrawn(), hidden);

    tab->show();
    EXPECT_TRUE(waitUntil([&] { return surface->framesDrawn() > hidden; }));

    tab->showMinimized();
    processEventsFor(100);
    const std::uint64_t minimised = surface->framesDrawn();
    processEventsFor(1500);
    EXPECT_EQ(surface->framesDrawn(), minimised);
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A measurement, not a limit: the CPU time this process spends on one idle tab (shell at its
// prompt, directory poll, drifting background), reported in the test's output.
TEST_F(BackgroundSurfaceTest, MeasuresTheCpuTimeOfAnIdleTab)
{
    processEventsFor(500);
    constexpr int kMeasuredMs = 10000;
    const std::uint64_t framesBefore = surface->framesDrawn();
    int compositions = 0;
    QObject::connect(surface, &QOpenGLWidget::frameSwapped, [&] { ++compositions; });
    const double cpuBefore = processCpuSeconds();
    // A plain event loop: the tests' polling helper would spend CPU time of its own.
    QEventLoop idle;
    QTimer::singleShot(kMeasuredMs, &idle, &QEventLoop::quit);
    idle.exec();
    const double cpuMs = (processCpuSeconds() - cpuBefore) * 1000.0;
    const std::uint64_t frames = surface->framesDrawn() - framesBefore;

    const double perSecond = cpuMs / (kMeasuredMs / 1000.0);
    std::printf("idle tab: %.1f ms CPU per second (%.2f %% of one core), %.1f background frames "
                "and %.1f window "
                "compositions per second\n",
        perSecond, perSecond / 10.0, double(frames) / (kMeasuredMs / 1000.0),
        compositions / (kMeasuredMs / 1000.0));
    RecordProperty("cpu_ms_per_second", QString::number(perSecond, 'f', 2).toStdString());
    // The background really ran while it was measured.
    EXPECT_GT(frames, std::uint64_t(kMeasuredMs / 1000));
}

} // namespace
