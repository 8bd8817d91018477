#pragma once

#include "editing/input_edit_history.h"
#include "editing/input_snapshot.h"
#include "editing/one_shot_timer.h"
#include "editing/terminal_readout.h"
#include "hosted/hosted_terminal_view.h"

#include <QPointF>

#include <cstdint>
#include <optional>

/// The tab's terminal view: a hosted terminal whose shell command line can be edited like a text
/// field. It never edits the screen itself; every change is keystrokes sent to the shell (cursor
/// left ESC [ D, cursor right ESC [ C, DEL), and the shell's line editor redraws.
///
/// The view knows where the current input began (the cursor's position when the first text of a
/// new line went out), can select that input, delete a selection from it, and keeps an undo and
/// redo history of the input line that ends with the line. Moves and DELs are counted in the
/// characters the shell counts (a wide character is one), and none are sent while a full-screen
/// program has the alternate screen.
///
/// Use from the tab controller and the menus:
/// - Edit menu and context menu: connect Undo, Redo, Select All, Cut and Paste to undoUserEdit(),
///   redoUserEdit(), selectUserInput(), cut() and paste(). Copy is the base class's copy().
///   paste() (and a middle-click paste) runs through pasteFrom(), which this class replaces.
/// - The command-line event monitor (CommandLineEventMonitor) gives clicks and editing keys their
///   text-field behaviour; it calls the operations below.
class NativeTerminalView : public HostedTerminalView {
    Q_OBJECT

public:
    using InputSnapshot = ::InputSnapshot;
    static constexpr int maxUndoDepth = InputEditHistory::maxUndoDepth;

    explicit NativeTerminalView(QWidget* parent = nullptr);
    /// A view whose undo timers come from `timers` (tests drive them by hand).
    explicit NativeTerminalView(const OneShotTimerFactory& timers, QWidget* parent = nullptr);
    ~NativeTerminalView() override;

    // --- input position --------------------------------------------------------------------

    /// Absolute cell index of the first cell of the current input; absent while none is known.
    std::optional<int64_t> currentInputStartAbsoluteIndex() const;
    /// The cursor's absolute cell index, on its true buffer line whatever the scroll position.
    int64_t currentCursorAbsoluteIndex() const;
    /// The centre of a cell in the window's coordinates; absent when the cell is not shown or
    /// the terminal has no columns.
    std::optional<QPointF> windowPointForAbsoluteIndex(int64_t index) const;
    /// Marks the cursor as the input start when no start is marked and `text`, about to go to
    /// the shell, is non-empty and holds no line break.
    void markInputStartIfNeeded(const std::optional<QString>& text);
    /// Sends |delta| one-character moves in one write (left when negative); zero sends nothing.
    void sendHorizontalCursorMovement(int64_t delta);
    /// Moves the shell's cursor, on its own line, to the character at visible `column`; a column
    /// past the end of the line's text moves to just after its last character.
    void moveCursorToColumn(int column);

    // --- selection editing -----------------------------------------------------------------

    /// Selects the cells from the input start (or the start of the cursor's line) to the
    /// cursor. Returns whether a selection was made.
    bool selectCurrentUserInput();
    /// Whether the selection shown is a selection of the current input, on the cursor's line
    /// from the input start (or the line's start when none is marked) to the input's end. Only
    /// such a selection is deleted, cut or replaced; any other is output, which is only copied.
    bool hasEditableSelection() const;
    /// Deletes an editable selection's characters from the shell's input (after a tracking step)
    /// and clears the selection. Returns whether keystrokes were sent; a selection of output is
    /// left alone.
    bool deleteSelectionFromShellInput();
    /// Deletes the selection for a Backspace or Delete key (`qtKey`) that is about to reach the
    /// view; when it deleted something, that key press is not passed on to the shell, which
    /// would delete one character more. Returns whether it deleted.
    bool deleteSelectionForDeleteKey(int qtKey);
    /// Text insertion: a tracking step, the input-start mark (or, for text with a line break,
    /// the end of the input line's history), then the text goes to the shell.
    void insertText(const QString& text) override;

    // --- undo and redo ---------------------------------------------------------------------

    /// The tracking step: opens or extends a tracked edit (nothing during a replay). When the
    /// edit types or pastes `typedText` and replaces no selection, the input start is marked
    /// first, so that the state recorded before the edit is the input that begins at the
    /// cursor, not the prompt in front of it.
    void trackEdit(const QString& typedText = {});
    /// The shell's current input, or absent for a terminal without columns.
    std::optional<InputSnapshot> captureInputSnapshot() const;
    /// Restarts the settle delay of the tracked edit.
    void scheduleTrackedEditFinalize();
    /// Rewrites the shell's input to `snapshot` by keystrokes.
    void applySnapshot(const InputSnapshot& snapshot);
    /// Empties both stacks and drops the tracked edit unrecorded.
    void clearUndoHistory();

    const std::vector<InputSnapshot>& undoStack() const;
    const std::vector<InputSnapshot>& redoStack() const;
    const std::optional<InputSnapshot>& pendingBeforeSnapshot() const;
    /// True from the start of a replay until shortly after its keystrokes went out.
    bool isApplyingUndoRedo() const;
    /// Whether a tracked edit is waiting to settle.
    bool isFinalizeScheduled() const;

public slots:
    /// Copies the selection and, when it is a selection of the input, deletes it from the shell's
    /// input; a selection of output is only copied.
    void cut();
    /// Selects the current input (the context menu's and Edit menu's Select All).
    void selectUserInput();
    /// Takes back one edit of the command line; nothing when there is none.
    void undoUserEdit();
    /// Reapplies one undone edit; nothing when there is none.
    void redoUserEdit();

protected:
    void pasteFrom(QClipboard::Mode source) override;
    void processOutput(std::string_view chunk) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// Text an input method commits replaces a selection of the input as typed text does. Its
    /// keys never reach the command-line event monitor, which does this for keyboard keys.
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    /// What the editing reads of the terminal right now.
    TerminalReadout readout() const;
    /// Moves and DELs go to the shell only while no full-screen program has the alternate
    /// screen: such programs would take them as stray keys.
    bool acceptsEditingKeystrokes() const;

    std::optional<int64_t> currentInputStartAbsoluteIndex_;
    InputEditHistory history_;
    /// A Backspace or Delete whose work a selection deletion already did.
    std::optional<int> keyPressToDrop_;
};
