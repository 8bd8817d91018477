#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace hosted {

/// The phase of a blinking cursor. The cursor blinks only while it is active (the program asked
/// for a blinking shape, DECSCUSR 0, 1, 3 or 5, and the view has the keyboard focus in the active
/// window); otherwise it shows steadily. Typing shows it at once and starts the phase again, so
/// it never disappears under the keys. One timer, running only while active, toggles it every
/// half second: at most two wake-ups a second.
class CursorBlink : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 500;

    /// `toggled` runs each time isShown() changes.
    explicit CursorBlink(std::function<void()> toggled);

    void setActive(bool active);
    bool isActive() const { return active_; }
    /// A key was typed: the cursor shows, and the next toggle is a whole interval away.
    void restart();
    /// Whether the cursor is in the shown half of its phase (always, while not active).
    bool isShown() const { return shown_; }

private:
    void setShown(bool shown);

    std::function<void()> toggled_;
    QTimer timer_;
    bool active_ = false;
    bool shown_ = true;
};

} // namespace hosted
