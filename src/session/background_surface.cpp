#include "session/background_surface.h"

BackgroundSurface::BackgroundSurface(QWidget* parent) : QOpenGLWidget(parent)
{
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &BackgroundSurface::advance);
}

void BackgroundSurface::initializeGL() { initializeOpenGLFunctions(); }

void BackgroundSurface::paintGL()
{
    shownColor_ = eightBitColor(renderer_.draw(*this));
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
    const BackgroundFrameStep step =
        scheduleBackgroundFrame(renderer_.elapsedSeconds(), shownColor_);
    if (step.repaint && !window()->isMinimized()) {
        update();
    }
    frameTimer_.start(step.sleepMs);
}
