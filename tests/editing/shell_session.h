#pragma once

#include "manual_timers.h"

#include "editing/command_line_event_monitor.h"
#include "editing/native_terminal_view.h"

#include <QString>
#include <QWidget>

#include <memory>

/// A real shell on a real pseudo-terminal in a real NativeTerminalView, in a shown and active
/// window with the command-line event monitor installed and the Edit menu's shortcuts (Undo,
/// Redo, Select All, Cut, Copy, Paste) routed to the view as the application's menu routes
/// them. Input is driven with key and mouse events sent through the application, as a user's
/// would arrive; the undo history's timers run on a manual clock so that settling is exact.
class ShellSession {
public:
    /// The shell's program and arguments; every shell gets the prompt "$ ".
    struct Shell {
        const char* name;
        QString program;
        QStringList arguments;
    };
    static Shell zsh();
    static Shell bash();

    explicit ShellSession(const Shell& shell);
    ~ShellSession();

    NativeTerminalView& view() { return *view_; }
    ManualTimers& timers() { return timers_; }

    /// Waits for the prompt of an empty command line, and lets the view find the input start.
    bool waitForPrompt();
    /// Lets the quiet delay pass after a prompt was drawn.
    void settlePrompt();
    /// Runs the clock until a click that waits for an echo has acted.
    void waitForClickToAct();
    /// Types text key by key, as a keyboard would send it.
    void type(const QString& text);
    /// One key press with modifiers (its text derived as the keyboard would give it).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// A plain left click on a visible cell, `xWithinCell` of the cell's width from its left
    /// edge and half-way down.
    void click(int column, int row, qreal xWithinCell = 0.25);
    /// A double click on a visible cell, which selects the word there.
    void doubleClick(int column, int row);
    /// A left-button drag from the left edge of one cell to the left edge of another.
    void drag(int fromColumn, int fromRow, int toColumn, int toRow);
    /// The text of the cursor's line, from `column` to the end of its text.
    QString cursorLineText(int column = 0) const;
    /// Waits until the cursor's line, after the prompt, reads `input` (trailing spaces aside)
    /// with the cursor `cursorCellOffset` cells after the prompt.
    bool waitForInput(const QString& input, int cursorCellOffset);
    bool waitForInput(const QString& input);
    /// Presses Return and waits for a line of output that reads exactly `output`.
    bool runAndExpectOutput(const QString& output);
    /// Runs the settle delay and the replay guard out.
    void settle();
    /// The visible row of the cursor (the view is at the bottom).
    int cursorRow() const;
    int cursorColumn() const;

private:
    bool showsInput(const QString& input) const;

    ManualTimers timers_;
    std::unique_ptr<QWidget> window_;
    NativeTerminalView* view_ = nullptr;
    std::unique_ptr<CommandLineEventMonitor> monitor_;
};
