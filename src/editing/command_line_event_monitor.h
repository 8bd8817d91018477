#pragma once

#include <QObject>
#include <QPointer>

class NativeTerminalView;
class QKeyEvent;
class QMouseEvent;
class QWidget;

/// Gives one tab's shell command line its text-field behaviour: a plain click on the cursor's
/// line moves the shell's cursor there; editing keys open a tracked edit for undo, and over a
/// selection of the input Backspace, Delete and printable keys delete the selected characters
/// first (over a selection of output they go on to the shell as usual). Select-input, undo and
/// redo (Ctrl+Shift+A/Z/Y) are the Edit menu's: their shortcuts are their only route, so the
/// monitor leaves those keys alone.
///
/// It is an event filter on the tab's terminal view, and acts when the tab page is shown in the
/// active window. It never consumes an event: the view's own handling and the menus' shortcuts
/// still see each one, after it.
///
/// It acts exactly once per user action. A key press that triggers a menu shortcut arrives only
/// as a ShortcutOverride, never as a KeyPress, so keys are handled on their ShortcutOverride
/// (which precedes every key press) as the view receives it, and clicks on the release.
///
/// The tab controller creates one in installCommandLineClickMonitor() and destroys it in its
/// teardown; it holds the view and the page weakly and does nothing once either is gone.
class CommandLineEventMonitor : public QObject {
    Q_OBJECT

public:
    CommandLineEventMonitor(NativeTerminalView* view, QWidget* tabPage, QObject* parent = nullptr);
    ~CommandLineEventMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isTabShownInActiveWindow() const;
    void handleLeftMouseUp(const QMouseEvent& event);
    void handleKeyDown(const QKeyEvent& event);

    QPointer<NativeTerminalView> view_;
    QPointer<QWidget> tabPage_;
    /// The button press that the coming release ends was the second of a double click.
    bool pressWasDoubleClick_ = false;
};
