#pragma once

#include "session/background_frame_schedule.h"
#include "session/gradient_renderer.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QTimer>

#include <cstdint>

/// The drifting background behind a tab, drawn by a GradientRenderer on OpenGL.
///
/// The drift is slow and seen through nearly opaque themes, so the surface repaints only when
/// the colour has moved by at least one 8-bit step (at most 60 times a second), and not at all
/// while it is hidden or its window is minimised. Between steps it sleeps for as long as the
/// colour cannot change (see scheduleBackgroundFrame).
class BackgroundSurface : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT

public:
    explicit BackgroundSurface(QWidget* parent = nullptr);

    /// How many frames have been drawn.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    /// The red, green and blue of the last frame as 8-bit values; -1 before the first.
    EightBitColor shownColor() const { return shownColor_; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Repaints when the colour shown is out of date, then sleeps until it can next change.
    void advance();

    GradientRenderer renderer_;
    QTimer frameTimer_;
    EightBitColor shownColor_{-1, -1, -1};
    std::uint64_t framesDrawn_ = 0;
};
