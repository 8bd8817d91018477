#pragma once

#include "editing/character_classes.h"
#include "editing/click_landing.h"
#include "editing/input_edit_history.h"
#include "editing/input_extent.h"
#include "editing/input_snapshot.h"
#include "editing/one_shot_timer.h"
#include "editing/terminal_readout.h"
#include "hosted/hosted_terminal_view.h"

#include <QKeyEvent>
#include <QPointF>

#include <chrono>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

/// The tab's terminal view: a hosted terminal whose shell command line can be edited like a text
/// field. It never edits the screen itself; every change is keystrokes sent to the shell (cursor
/// left ESC [ D, cursor right ESC [ C, DEL), and the shell's line editor redraws.
///
/// The view knows where the current input begins without the user typing it: once the shell has
/// drawn its prompt, taken the terminal out of canonical mode (its line editor reads the keys)
/// and fallen quiet, the cursor stands at the input start; the first text typed at a line marks
/// it when nothing else has. The input is the whole command line on every row it takes, up to
/// the end of what the line holds: a right prompt and a suggestion drawn after the cursor are not
/// part of it. A suggestion is told by its muted colour, or, drawn in the input's own colours,
/// by where it came from: text the shell drew right of the cursor in answer to keys typed at the
/// end of the input, which nobody typed or moved over since.
///
/// Return ends the command line unless the shell keeps it: a line editor with a buffer of several
/// lines (fish) takes Return on an unfinished command as a line break and goes on on the next
/// row, with no prompt in front, and that row is then part of the same input (its undo history
/// too). The line has ended once the shell reports a command start or a new prompt (OSC 133),
/// the terminal goes back to canonical mode (a program runs), or a prompt is drawn in front of
/// the cursor (a new prompt, or the continuation prompt of bash and zsh, whose earlier rows are
/// accepted and no longer editable). The view can select that input, delete a selection from it, and keeps an undo and
/// redo history of it that ends with the command line (a key that ends it, a line break typed or
/// pasted, the alternate screen); the shell's redraws of the same input end nothing, and a redraw
/// elsewhere (a completion listing, a cleared screen) moves the input start with the prompt.
///
/// Moves and DELs are counted in the characters the shell counts (a wide character is one), and
/// none are sent while a full-screen program has the alternate screen or no line editor listens
/// (canonical mode); a click waits, for a bounded time, for the echo of the keys sent before it.
///
/// Use from the tab controller and the menus:
/// - Edit menu and context menu: connect Undo, Redo, Select All, Cut and Paste to undoUserEdit(),
///   redoUserEdit(), selectUserInput(), cut() and paste(). Copy is the base class's copy().
///   paste() (and a middle-click paste) runs through pasteFrom(), which this class replaces.
///   The menu's shortcut is the only route of the undo, redo and select-input keys.
/// - The command-line event monitor (CommandLineEventMonitor) gives clicks and editing keys their
///   text-field behaviour; it calls the operations below.
class NativeTerminalView : public HostedTerminalView {
    Q_OBJECT

public:
    using InputSnapshot = ::InputSnapshot;
    static constexpr int maxUndoDepth = InputEditHistory::maxUndoDepth;
    /// How long the shell must be quiet after drawing a prompt before the cursor counts as the
    /// input start.
    static constexpr std::chrono::milliseconds kPromptQuietDelay{100};
    /// How long a click waits at most for the echo of the keys sent before it.
    static constexpr std::chrono::milliseconds kEchoWaitLimit{250};
    /// How long the echo must be quiet before a waiting click acts, or a click's landing is
    /// checked.
    static constexpr std::chrono::milliseconds kEchoQuietDelay{40};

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
    /// A plain click on `cell`: when it is on a row of the current input, moves the shell's cursor
    /// to the character there (a cell past the input's end moves to just after its last
    /// character, one on the prompt to its first); on other rows it does nothing. While keys sent
    /// before are still waiting for their echo, the move waits for it (at most kEchoWaitLimit).
    void moveCursorToClickedCell(term::AbsPos cell);
    /// Whether a click, a select-input or held keys wait for the echo of earlier keys, or a
    /// click for the echo of its own moves to see whether the cursor landed where it was sent.
    bool isWaitingForEcho() const;
    /// Whether the keys pressed now are held, to reach the editing and the shell later, in order.
    bool isHoldingKeys() const { return keysHeldForEcho_; }
    /// Whether editing keystrokes were sent and the shell has written nothing since.
    bool awaitsEchoOfKeystrokes() const { return keystrokesAwaitingEcho_; }
    /// The current input's cells, over all its rows.
    InputExtent currentInputExtent() const;
    /// Whether the shell shows a suggestion right after the cursor, at the end of the input.
    bool showsSuggestionAtCursor() const;
    /// Ends the command line: the input start, its prompt and the undo history are forgotten, and
    /// the next prompt is looked for.
    void endCommandLine();

    // --- selection editing -----------------------------------------------------------------

    /// Selects the whole current input, from its start (or the start of the cursor's line) to its
    /// end. While keys sent before are still waiting for their echo, the selection waits for it
    /// (as a click does), and so do the keys pressed meanwhile. Returns whether a selection was
    /// made or waits to be made.
    bool selectCurrentUserInput();
    /// While keys sent before are unanswered (or keys are held already), holds the key being
    /// pressed and those after it until the echo is in (at most kEchoWaitLimit); they then reach
    /// the editing and the shell as if pressed then. Returns whether it holds the key.
    bool holdKeyUntilEcho();
    /// While an edit of another kind than `kind` has not settled (typing, and now a kill key)
    /// and its keys are unanswered, holds the key being pressed and those after it until that
    /// edit's echo is in (at most kEchoWaitLimit); the edit then settles as one undo step, and
    /// the keys go on. Returns whether it holds the key.
    bool holdKeyUntilEditOfAnotherKindSettles(EditKind kind);
    /// Whether the selection shown is a selection of the current input, from the input start (or
    /// the line's start when none is marked) to the input's end. Only such a selection is deleted,
    /// cut or replaced; any other is output, which is only copied.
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

    /// The tracking step: opens or extends a tracked edit of `kind` (nothing during a replay;
    /// see InputEditHistory::trackEdit). When the edit types or pastes `typedText` and replaces
    /// no selection, the input start is marked first, so that the state recorded before the edit
    /// is the input that begins at the cursor, not the prompt in front of it.
    void trackEdit(const QString& typedText = {}, std::optional<EditKind> kind = std::nullopt);
    /// The shell's current input, or absent for a terminal without columns.
    std::optional<InputSnapshot> captureInputSnapshot() const;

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
    /// A drop pastes as a middle click does: tracked, at the cursor, leaving a selection alone.
    void pasteDropped(const QString& text) override;
    void processOutput(std::string_view chunk) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    /// Text an input method commits replaces a selection of the input as typed text does. Its
    /// keys never reach the command-line event monitor, which does this for keyboard keys.
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    /// What the editing reads of the terminal right now.
    TerminalReadout readout() const;
    /// Moves and DELs go to the shell only while its line editor reads the keys: a full-screen
    /// program (the alternate screen) or a program reading in canonical mode would take them as
    /// stray keys.
    bool acceptsEditingKeystrokes() const;
    /// Sends moves or DELs the editing made; they are keys whose echo a click waits for.
    /// `endsAtInputEnd`: they leave the cursor at the end of the input, where the shell may
    /// draw a suggestion in answer.
    void sendEditingKeystrokes(const std::string& bytes, bool endsAtInputEnd = false);
    /// Sends |delta| one-character moves in one write (left when negative); zero sends nothing.
    void sendHorizontalCursorMovement(int64_t delta);
    /// Takes `start` as the input start, with the prompt text in front of it and any right
    /// prompt after it; when `settled`, the prompt is no longer looked for.
    void setInputStart(term::AbsPos start, bool settled);
    /// After the shell quieted down with a prompt: the cursor is the input start when a line
    /// editor reads the keys.
    void takeQuietPromptAsInputStart();
    /// What the output changed for the command line.
    void followOutput();
    /// Return or a line break ends the command line, but the shell may keep it (a buffer of
    /// several lines): the input is kept aside, its history too, with the line break as an edit
    /// of it, until the next prompt's quiet shows which.
    void endCommandLineUnlessContinued();
    /// Forgets the command line's input start, prompt, typed-ahead text and what waits for an echo;
    /// the next prompt is looked for.
    void forgetInputStart();
    /// The input kept aside at Return is not continued: it and its history are forgotten.
    void dropContinuableLine();
    /// Whether the shell went on with the input kept aside at Return on the row of `start`: a row
    /// below the one Return was pressed on, with nothing but empty cells in front of `start`.
    bool continuesKeptLine(term::AbsPos start) const;
    /// Whether the cursor stands on a row of the input below its start, after a line break, with
    /// an empty cell in front (as fish draws the rows of a buffer of several lines).
    bool cursorIsOnARowAfterALineBreak() const;
    /// After the output: the text right of the cursor, when the shell drew it in answer to keys
    /// typed at the end of the input, is a suggestion; one the cursor passed is none any longer.
    void followSuggestion();
    /// The suggestion the shell shows after the input, while it shows it as it was drawn.
    std::optional<term::AbsPos> shownSuggestion() const;
    /// Whether the input holds only the text typed ahead of its prompt (or nothing), with the
    /// cursor after it: a right prompt may still be drawn after it.
    bool showsOnlyTypeahead() const;
    /// Follows the shell-integration marks that came with the output: a command start (C) ends
    /// the command line; an input start (B) is where the input begins, for a new command line
    /// or, redrawn, for the same one. Returns whether a new input start was seen.
    bool followPromptMarks();
    void moveCursorTo(term::AbsPos cell);
    bool selectInputNow();
    /// Starts the bound of a wait for the echo, unless one runs already.
    void waitForEcho();
    /// Holds the keys pressed from now on until the echo of the keys sent is in and has been
    /// quiet for kEchoQuietDelay (at most kEchoWaitLimit); when `settleEdit`, the tracked edit
    /// then settles before they go on.
    void holdKeysForEcho(bool settleEdit);
    /// Settles the tracked edit before `action`, so that an undo, a redo, a select-input or a
    /// paste right after typing acts on the typing as one settled step. While keys are held, or
    /// the edit's keys are unanswered, holds `action` until the keys before it went on and the
    /// edit settled with its echo, and returns true. Otherwise it settles the edit now and
    /// returns false: the caller acts now.
    bool holdUntilTrackedEditSettles(std::function<void()> action);
    /// Sends the keys held for the echo, and runs the actions held with them, in order.
    void releaseHeldKeys();
    /// Runs what waited for the echo: a click, a click's correction, a select-input, held keys.
    void runWaitingClick();
    /// Once the moves of a click have been echoed: when the shell counted characters otherwise
    /// than the editing did (a tab, a combining mark it steps over on its own), one more move
    /// from where the cursor stands brings it to the target, wherever the screen shows the
    /// shell's place. Once that move is echoed and landed, the difference is learned for the one
    /// class of characters the moves crossed, if only one can explain it, so that later clicks
    /// in this tab send the right count at once.
    void checkClickLanding();
    /// The I-beam over the current input; elsewhere the arrow, or on the alternate screen the
    /// shape the program asked for.
    void updatePointerShape(QPointF position) override;

    std::optional<int64_t> currentInputStartAbsoluteIndex_;
    /// The text of the input start's row in front of it, to find the prompt again after a redraw.
    std::string promptTail_;
    std::optional<RightPrompt> rightPrompt_;
    /// An edit went to the shell since the input start was placed (keys typed ahead of the
    /// prompt aside): blanks after the cursor at the input start are then input, never the gap
    /// in front of a right prompt.
    bool inputEdited_ = false;
    /// The command line ended (or none began yet): the next prompt's input start is looked for.
    bool awaitingPrompt_ = true;
    /// Text typed since the command line ended, while its prompt was looked for; the line editor
    /// shows it after its prompt.
    QString typeahead_;
    /// The marks already followed.
    term::LatestPromptMarks followedMarks_;
    /// The input as it was when Return was pressed, while it is not known whether the shell
    /// continues it on the next row.
    struct KeptLine {
        int64_t inputStart = 0;
        std::string promptTail;
        std::optional<RightPrompt> rightPrompt;
        int64_t cursorLine = 0;
    };
    std::optional<KeptLine> keptLine_;
    /// The lowest row the cursor reached in this command line: rows of a buffer of several lines
    /// stay input when the cursor goes back up.
    std::optional<int64_t> lowestCursorLine_;
    /// The line editor was seen to hold this command line as a buffer of several lines.
    bool holdsSeveralLines_ = false;
    /// Where a suggestion the shell drew after the input begins, the column after it and its
    /// text then.
    std::optional<term::AbsPos> suggestionStart_;
    int suggestionEnd_ = 0;
    std::string suggestionText_;
    /// The keys last sent were typed at the end of the input: text the shell draws right of the
    /// cursor in answer is a suggestion.
    bool suggestionMayFollow_ = false;
    std::unique_ptr<OneShotTimer> promptQuietTimer_;
    /// Keys went to the shell and no output has come back since.
    bool keystrokesAwaitingEcho_ = false;
    std::optional<term::AbsPos> waitingClick_;
    /// The moves of the last click, until the echo of them (and of a correction) is in.
    struct ClickMoves {
        term::AbsPos target;
        int64_t steps;
        /// The one class of characters that can explain a miss over the cells crossed.
        std::optional<CountedClass> crossed;
        /// The steps of the correction sent, whose landing is still to be seen.
        std::optional<int64_t> correction;
    };
    std::optional<ClickMoves> clickMoves_;
    /// What this tab's shell was seen to count otherwise, per class of characters.
    LearnedCharacterSteps learnedSteps_;
    bool selectInputWaiting_ = false;
    bool keysHeldForEcho_ = false;
    /// The tracked edit settles when the held keys are released.
    bool settleEditOnRelease_ = false;
    /// The keys pressed and the actions asked for while keys are held, oldest first.
    std::vector<std::function<void()>> heldActions_;
    std::unique_ptr<OneShotTimer> echoWaitTimer_;
    std::unique_ptr<OneShotTimer> echoQuietTimer_;
    InputEditHistory history_;
    /// A Backspace or Delete whose work a selection deletion already did.
    std::optional<int> keyPressToDrop_;
};
