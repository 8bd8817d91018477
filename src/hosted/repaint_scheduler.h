#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>

namespace hosted {

/// Decides when changed terminal content is painted: at once when it changes after an idle
/// moment (so the echo of a key never waits for a timer), at most once per display frame while
/// output streams, and every other frame while a flood of output arrives. While the program
/// holds painting (synchronized output) nothing is painted until it lets go or the hold times out.
class RepaintScheduler : public QObject {
    Q_OBJECT

public:
    explicit RepaintScheduler(std::function<void()> repaint, QObject* parent = nullptr);

    /// Something visible changed.
    void contentChanged();
    /// The child wrote `bytes` (counted to tell a flood from ordinary output).
    void outputArrived(std::size_t bytes);
    /// The program began (true) or ended (false) a synchronized update.
    void setHeld(bool held);
    void setFrameIntervalMs(int ms);
    /// Longest a synchronized update may hold painting.
    static constexpr int kHoldTimeoutMs = 150;
    /// Output beyond this much between two repaints is a flood.
    static constexpr std::size_t kFloodBytesPerFrame = 64 * 1024;
    static constexpr int kFloodFrames = 2;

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
    std::size_t outputSinceRepaint_ = 0;
    bool held_ = false;
    bool pending_ = false;
};

} // namespace hosted
