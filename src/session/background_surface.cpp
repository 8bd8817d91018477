#include "session/background_surface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFastestFrameIntervalMs = 16;  // 60 frames per second
// Bounds the sleep so a change of clock or of visibility is noticed soon.
constexpr int kLongestSleepMs = 1000;

std::array<int, 3> eightBit(const GradientRenderer::Color& color)
{
    return {eightBitChannel(color.red), eightBitChannel(color.green), eightBitChannel(color.blue)};
}

}  // namespace

BackgroundSurface::BackgroundSurface(QWidget* parent)
    : QOpenGLWidget(parent)
{
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &BackgroundSurface::advance);
}

void BackgroundSurface::initializeGL() { initializeOpenGLFunctions(); }

void BackgroundSurface::paintGL()
{
    shownColor_ = eightBit(renderer_.draw(*this));
    ++framesDrawn_;
}

void BackgroundSurface::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    advance();
}

void BackgroundSurface::hideEvent(QHideEvent* event)
{
    frameTimer_.stop();
    QOpenGLWidget::hideEvent(event);
}

void BackgroundSurface::advance()
{
    const double now = renderer_.elapsedSeconds();
    if (eightBit(GradientRenderer::colorAt(now)) != shownColor_ && !window()->isMinimized()) {
        update();
    }
    const double sleepMs = std::ceil(GradientRenderer::secondsUntilNextColorStep(now) * 1000.0);
    frameTimer_.start(static_cast<int>(std::clamp(sleepMs, double(kFastestFrameIntervalMs),
                                                  double(kLongestSleepMs))));
}
