#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace hosted {

/// Decides when changed terminal content is painted: at once when it changes after an idle
/// moment (so the echo of a key never waits for a timer), at most once per display frame while
/// output streams, and every other frame while output waits that could not be taken yet (a flood
/// the reading has fallen behind). Output that stops is painted when it stops, not at the frame's
/// turn: the last of a command's output, its prompt after it, shows without the wait of up to a
/// frame. While the program holds painting (synchronized output) nothing is painted until it lets
/// go or the hold times out.
class RepaintScheduler : public QObject {
    Q_OBJECT

public:
    /// `outputWaiting` tells whether more output has come in that is not taken yet.
    RepaintScheduler(std::function<void()> repaint, std::function<bool()> outputWaiting,
        QObject* parent = nullptr);

    /// Something visible changed.
    void contentChanged();
    /// Whether output still waits after the last burst of reading: then painting every other
    /// frame leaves the time to catch up; once caught up, a change waits at most one frame.
    void setBehind(bool behind);
    /// All output that came in has been taken (called before the changes it made are reported).
    /// When no more comes within kQuietMs the output has stopped, and what waits for the next
    /// frame is painted at once: at most one frame a frame interval comes early like this, so
    /// output that keeps stopping and starting is still painted no more than twice a frame.
    void outputDrained();
    /// The program began (true) or ended (false) a synchronized update.
    void setHeld(bool held);
    void setFrameIntervalMs(int ms);
    /// Longest a synchronized update may hold painting.
    static constexpr int kHoldTimeoutMs = 150;
    static constexpr int kBehindFrames = 2;
    static constexpr int kQuietMs = 1;

private:
    int intervalMs() const;
    void repaintWhenDue();
    void repaintNow();
    void releaseHold();
    void repaintIfQuiet();

    std::function<void()> repaint_;
    std::function<bool()> outputWaiting_;
    QElapsedTimer sinceRepaint_;
    QElapsedTimer sinceEarlyRepaint_;
    QTimer frameTimer_;
    QTimer quietTimer_;
    QTimer holdTimer_;
    int frameIntervalMs_ = 16;
    bool behind_ = false;
    bool held_ = false;
    bool pending_ = false;
};

} // namespace hosted
