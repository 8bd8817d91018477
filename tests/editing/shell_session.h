#pragma once

#include "manual_timers.h"

#include "editing/command_line_event_monitor.h"
#include "editing/native_terminal_view.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <chrono>

#include <memory>
#include <optional>
#include <ostream>

/// A real shell on a real pseudo-terminal in a real NativeTerminalView, in a shown and active
/// window with the command-line event monitor installed and the Edit menu's shortcuts (Undo,
/// Redo, Select All, Cut, Copy, Paste) routed to the view as the application's menu routes
/// them. Input is driven with key and mouse events sent through the application, as a user's
/// would arrive; the undo history's timers run on a manual clock so that settling is exact.
class ShellSession {
public:
    /// The shell's program, arguments and environment. Every prompt's last row ends in "$ " (or
    /// "# " for root).
    struct Shell {
        const char* name;
        QString program;
        QStringList arguments;
        QStringList environment = {};
        /// The text the shell draws at the right of the input's first row, if any.
        QString rightPrompt = {};
    };
    static Shell zsh();
    static Shell bash();
    static Shell fish();
    /// bash with Debian's default start-up file for new users.
    static Shell bashWithDefaultRc();
    /// zsh with a right prompt and a prompt of two rows.
    static Shell zshWithRightPrompt();
    /// bash whose prompt draws a right prompt, as prompt themes do.
    static Shell bashWithRightPrompt();
    /// fish with a right prompt.
    static Shell fishWithRightPrompt();
    /// The shells with the shipped shell integration, which marks the prompt and the input
    /// (OSC 133): bash; zsh and fish with right prompts (zsh's of two rows).
    static Shell bashWithIntegration();
    static Shell zshWithIntegration();
    static Shell fishWithIntegration();

    explicit ShellSession(const Shell& shell);
    ~ShellSession();

    NativeTerminalView& view() { return *view_; }
    ManualTimers& timers() { return timers_; }

    /// Waits for the prompt of an empty command line, and lets the view find the input start.
    bool waitForPrompt();
    /// Lets the quiet delay pass after a prompt was drawn.
    void settlePrompt();
    /// Runs the clock until a click (or a select-input, or held keys) that waits for an echo has
    /// acted.
    void waitForClickToAct();
    /// Types text key by key, as a keyboard would send it.
    void type(const QString& text);
    /// One key press with modifiers (its text derived as the keyboard would give it); a key held
    /// for the echo of the edit before it has gone on when it returns.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// A plain left click on a visible cell, `xWithinCell` of the cell's width from its left
    /// edge and half-way down.
    void click(int column, int row, qreal xWithinCell = 0.25);
    /// A double click on a visible cell, which selects the word there.
    void doubleClick(int column, int row);
    /// A left-button drag from the left edge of one cell to the left edge of another.
    void drag(int fromColumn, int fromRow, int toColumn, int toRow);
    /// The text of the cursor's line, from `column` to the end of its text.
    QString cursorLineText(int column = 0, std::optional<int> end = std::nullopt) const;
    /// `text` without the right prompt at its end.
    QString withoutRightPrompt(QString text) const;
    /// The columns the prompt takes on the input's row, as seen at the last prompt.
    int promptWidth() const { return promptWidth_; }
    /// A directory the shell starts in, for files the tests complete.
    QString workingDirectory() const { return dataHome_.path() + "/work"; }
    /// Waits until the cursor's line, after the prompt, reads `input` (trailing spaces aside)
    /// with the cursor `cursorCellOffset` cells after the prompt.
    bool waitForInput(const QString& input, int cursorCellOffset);
    bool waitForInput(const QString& input);
    /// Presses Return and waits for a line of output that reads exactly `output`.
    bool runAndExpectOutput(const QString& output);
    /// Runs the settle delay and the replay guard out; a replay's guard once its echo is quiet.
    void settle();
    /// The visible row of the cursor (the view is at the bottom).
    int cursorRow() const;
    int cursorColumn() const;

private:
    bool showsInput(const QString& input) const;
    /// Waits, at most a quarter of the shell timeout, until the cursor's line and the cursor have
    /// stayed as they are for `quiet`.
    void waitForQuietCursorLine(std::chrono::milliseconds quiet);

    QString rightPrompt_;
    int promptWidth_ = 2;
    ManualTimers timers_;
    QTemporaryDir dataHome_;
    std::unique_ptr<QWidget> window_;
    NativeTerminalView* view_ = nullptr;
    std::unique_ptr<CommandLineEventMonitor> monitor_;
};

/// Test names and messages show a shell by its name.
inline void PrintTo(const ShellSession::Shell& shell, std::ostream* out) { *out << shell.name; }
