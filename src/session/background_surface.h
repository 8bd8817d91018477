#pragma once

#include "session/background_covers.h"
#include "session/gradient_renderer.h"
#include "session/window_occlusion.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <vector>

class QWindow;

/// The drifting background behind a tab: a plain widget filled with the colour of the moment.
///
/// The drift is slow and mostly seen through nearly opaque fills, so when the colour moves by
/// an 8-bit step the surface repaints only the part where a shown pixel changes (given the
/// covers laid over it, see setCovers), at most 60 times a second, and between steps it sleeps
/// for as long as the colour cannot change (see scheduleBackgroundFrame). It does nothing at
/// all while it is hidden, its window minimised, not exposed (unmapped) or wholly covered by other
/// windows (see WindowOcclusion); it catches up when the window is seen again.
class BackgroundSurface : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundSurface(QWidget* parent = nullptr);

    /// The translucent fills that lie over parts of the surface, in its coordinates.
    void setCovers(std::vector<BackgroundCover> covers);

    /// The colour the surface paints now, as 8-bit red, green and blue.
    EightBitColor shownColor() const { return shownColor_; }

signals:
    /// The surface moved to another colour (shownColor()).
    void shownColorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves to the colour of the moment, repainting what it changes, then sleeps until the
    // colour can next change; stops while nothing of it can be seen.
    void advance();
    bool canBeSeen() const;
    // Advances on the next pass of the event loop unless already scheduled.
    void resumeSoon();
    void watchWindow(QWindow* window);

    GradientRenderer renderer_;
    QTimer frameTimer_;
    std::vector<BackgroundCover> covers_;
    EightBitColor shownColor_;
    QPointer<QWindow> watchedWindow_;
    WindowOcclusion occlusion_;
};
