#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace hosted {

/// Decides when changed terminal content is painted: at once when it changes after an idle
/// moment (so the echo of a key never waits for a timer), at most once per display frame while
/// output streams, and every other frame while output waits that could not be taken yet (a flood
/// the reading has fallen behind). While the program
/// holds painting (synchronized output) nothing is painted until it lets go or the hold times out.
class RepaintScheduler : public QObject {
    Q_OBJECT

public:
    explicit RepaintScheduler(std::function<void()> repaint, QObject* parent = nullptr);

    /// Something visible changed.
    void contentChanged();
    /// Whether output still waits after the last burst of reading: then painting every other
    /// frame leaves the time to catch up; once caught up, a change waits at most one frame.
    void setBehind(bool behind);
    /// The program began (true) or ended (false) a synchronized update.
    void setHeld(bool held);
    void setFrameIntervalMs(int ms);
    /// Longest a synchronized update may hold painting.
    static constexpr int kHoldTimeoutMs = 150;
    static constexpr int kBehindFrames = 2;

private:
    int intervalMs() const;
    void repaintWhenDue();
    void repaintNow();
    void releaseHold();

    std::function<void()> repaint_;
    QElapsedTimer sinceRepaint_;
    QTimer frameTimer_;
    QTimer holdTimer_;
    int frameIntervalMs_ = 16;
    bool behind_ = false;
    bool held_ = false;
    bool pending_ = false;
};

} // namespace hosted
