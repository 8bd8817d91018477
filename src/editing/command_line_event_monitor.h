#pragma once

#include <QObject>
#include <QPointer>

class NativeTerminalView;
class QKeyEvent;
class QMouseEvent;
class QWidget;

/// Gives one tab's shell command line its text-field behaviour: a plain click on the cursor's
/// line moves the shell's cursor there; Ctrl+Shift+A selects the typed input; Ctrl+Shift+Z and
/// Ctrl+Shift+Y undo and redo input edits; editing keys open a tracked edit for undo, and over a
/// selection of the input Backspace, Delete and printable keys delete the selected characters
/// first (over a selection of output they go on to the shell as usual).
///
/// It watches every event of the application (as an event filter on the application object)
/// but acts only on those of its own tab: the receiver is the tab's terminal view (for keys, the
/// focus widget is the view or inside it) and the tab page is shown in the active window. It
/// never consumes an event: the view's own handling and the menus' shortcuts still see each one.
///
/// It acts exactly once per user action. Qt hands an event to application filters once per
/// propagation step, and a key press that triggers a menu shortcut arrives only as a
/// ShortcutOverride, never as a KeyPress. So keys are handled on their ShortcutOverride (which
/// precedes every key press) at its first step, the focus widget, and clicks on the release
/// delivered to the view itself.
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
