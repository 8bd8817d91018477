#pragma once

#include "editing/edit_kind.h"
#include "editing/input_snapshot.h"
#include "editing/one_shot_timer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// The undo and redo history of the user's edits to the shell's current input line.
///
/// An edit is tracked: its first editing action records the input as it was, every further
/// action postpones its end, and so does the shell's output (its echo of the edit), and once
/// kSettleDelay passes without either the edit settles: if the input changed, the before-state
/// goes onto the undo stack. So a burst of keys typed close together is one entry; an edit of
/// another kind (a kill key after typing, typing after it) settles the tracked one first. Undo and redo
/// rewrite the input by keystrokes. Until the shell has echoed a replay's keystrokes and its
/// echo has been quiet for kReplayGuard (bounded by kMaxGuardExtensions), tracking steps do nothing (the replay is
/// not an edit to record), and an undo or redo asked for meanwhile (a key held down) waits for
/// the guard to end, so that each is applied to the input the shell really shows.
///
/// The history reads the input through `capture` (absent when it cannot be read) and sends
/// keystrokes through `send`; its timers come from `timers`, and die with it.
class InputEditHistory {
public:
    static constexpr std::chrono::milliseconds kSettleDelay{80};
    static constexpr std::chrono::milliseconds kReplayGuard{50};
    static constexpr int kMaxGuardExtensions = 20;
    static constexpr int kMaxSettleExtensions = 10;
    static constexpr int maxUndoDepth = 200;

    using Capture = std::function<std::optional<InputSnapshot>()>;
    using Send = std::function<void(const std::string& bytes)>;
    /// What the tab learned of its shell's counts, which the replay's moves count with.
    using Learned = std::function<const LearnedCharacterSteps&()>;

    InputEditHistory(
        Capture capture, Send send, const OneShotTimerFactory& timers, Learned learned = nullptr);

    /// Opens or extends a tracked edit: records the before-state if none is held yet and
    /// restarts the settle delay. An edit of a `kind` other than that of the tracked edit settles
    /// the tracked one first and opens its own; one without a kind (a selection's deletion)
    /// belongs to the edit tracked. Does nothing during a replay.
    void trackEdit(std::optional<EditKind> kind = std::nullopt);
    /// Opens a tracked edit of `kind` whose before-state is `before`, an input the screen no
    /// longer shows (the empty input of a prompt that keys typed ahead of it have changed
    /// already). Does nothing while an edit is tracked or during a replay.
    void trackEditFrom(const InputSnapshot& before, EditKind kind);
    /// Whether an edit is being tracked whose kind is not `kind`: an edit of that kind would
    /// settle it.
    bool tracksEditOfAnotherKind(EditKind kind) const;
    /// Whether an edit is being tracked.
    bool tracksEdit() const { return pendingBeforeSnapshot_.has_value(); }
    /// Settles the tracked edit now, with the input as the shell shows it now as its result.
    void settleTrackedEdit();
    /// One undo step: back to the newest undo entry, keeping the present input for redo. During
    /// the replay guard it is queued and runs when the guard ends.
    void undo();
    /// One redo step: the reverse of undo, queued in the same way.
    void redo();
    /// The shell wrote output: a tracked edit's end and the replay guard's end wait for it to
    /// fall quiet (the guard at most kMaxGuardExtensions times, so endless output cannot hold
    /// the history).
    void outputArrived();
    /// Keys went to the shell: a tracked edit waits for their echo before it settles (at most
    /// kMaxSettleExtensions settle delays), so that a slow echo is not taken for no change.
    void keystrokesSent();
    /// Forgets both stacks and the tracked edit; the replay guard is left as it is.
    void clear();

    const std::vector<InputSnapshot>& undoStack() const { return undoStack_; }
    const std::vector<InputSnapshot>& redoStack() const { return redoStack_; }
    const std::optional<InputSnapshot>& pendingBeforeSnapshot() const
    {
        return pendingBeforeSnapshot_;
    }
    bool isApplyingUndoRedo() const { return isApplyingUndoRedo_; }
    /// Whether a tracked edit's end is scheduled.
    bool isFinalizeScheduled() const { return finalizeEditTimer_->isActive(); }

private:
    /// Restarts the settle delay of the tracked edit.
    void scheduleTrackedEditFinalize();
    void finalizeTrackedEdit();
    /// Puts the tracked edit's before-state onto the undo stack when the input changed, and ends
    /// the tracked edit.
    void recordTrackedEdit();
    /// Rewrites the shell's input to `target`, dropping any edit still being tracked.
    void applySnapshot(const InputSnapshot& target);
    enum class Direction : bool { Undo, Redo };
    void step(Direction direction);
    void endTrackedEdit();
    void startReplayGuard();
    /// The guard's delay passed: it ends, unless the replay's echo has not come back yet.
    void replayGuardElapsed();
    void endReplayGuard();

    Capture capture_;
    Send send_;
    Learned learned_;
    std::vector<InputSnapshot> undoStack_;
    std::vector<InputSnapshot> redoStack_;
    std::optional<InputSnapshot> pendingBeforeSnapshot_;
    /// The kind of the tracked edit; none for one opened by a selection's deletion.
    std::optional<EditKind> pendingKind_;
    std::unique_ptr<OneShotTimer> finalizeEditTimer_;
    std::unique_ptr<OneShotTimer> replayGuardTimer_;
    bool isApplyingUndoRedo_ = false;
    int guardExtensions_ = 0;
    bool echoPending_ = false;
    int settleExtensions_ = 0;
    /// Undo and redo steps asked for during the replay guard, oldest first.
    std::vector<Direction> queuedSteps_;
};
