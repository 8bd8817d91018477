#include "session/background_surface.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <utility>

BackgroundSurface::BackgroundSurface(QWidget* parent)
    : QWidget(parent), shownColor_(eightBitColorAt(renderer_.elapsedSeconds()))
{
    // Every paint fills its whole rectangle with one opaque colour.
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &BackgroundSurface::advance);
    connect(&occlusion_, &WindowOcclusion::coveredChanged, this, [this](bool covered) {
        if (covered) {
            frameTimer_.stop();
        } else {
            resumeSoon();
        }
    });
}

void BackgroundSurface::setCovers(std::vector<BackgroundCover> covers)
{
    covers_ = std::move(covers);
}

void BackgroundSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(shownColor_[0], shownColor_[1], shownColor_[2]));
}

void BackgroundSurface::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A tab moved to another window has a new top level to watch.
    watchWindow(window()->windowHandle());
    advance();
}

void BackgroundSurface::hideEvent(QHideEvent* event)
{
    frameTimer_.stop();
    QWidget::hideEvent(event);
}

bool BackgroundSurface::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Expose) {
        resumeSoon();
    }
    return false;
}

void BackgroundSurface::resumeSoon()
{
    if (!isVisible() || frameTimer_.isActive()) {
        return;
    }
    // Deferred: the window's exposure is up to date only once its event has been handled.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !frameTimer_.isActive()) {
            advance();
        }
    });
}

void BackgroundSurface::watchWindow(QWindow* window)
{
    if (window == watchedWindow_) {
        return;
    }
    if (watchedWindow_ != nullptr) {
        watchedWindow_->removeEventFilter(this);
    }
    watchedWindow_ = window;
    if (window != nullptr) {
        window->installEventFilter(this);
    }
    occlusion_.watch(window);
}

bool BackgroundSurface::canBeSeen() const
{
    return isVisible() && !window()->isMinimized() && watchedWindow_ != nullptr &&
        watchedWindow_->isExposed() && !occlusion_.isFullyCovered();
}

void BackgroundSurface::advance()
{
    if (!canBeSeen()) {
        // Resumed by the next exposure of the window or showing of the surface.
        frameTimer_.stop();
        return;
    }
    const BackgroundFrameStep step =
        scheduleBackgroundFrame(renderer_.elapsedSeconds(), shownColor_);
    if (step.repaint) {
        const EightBitColor now = eightBitColorAt(renderer_.elapsedSeconds());
        const QRegion changed = regionChangedBy(rect(), covers_, shownColor_, now);
        const bool moved = now != shownColor_;
        shownColor_ = now;
        if (!changed.isEmpty()) {
            update(changed);
        }
        if (moved) {
            emit shownColorChanged();
        }
    }
    frameTimer_.start(step.sleepMs);
}
