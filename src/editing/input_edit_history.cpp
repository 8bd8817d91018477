#include "editing/input_edit_history.h"

#include "editing/keystroke_payload.h"

InputEditHistory::InputEditHistory(
    Capture capture, Send send, const OneShotTimerFactory& timers, Learned learned)
    : capture_(std::move(capture)), send_(std::move(send)), learned_(std::move(learned)),
      finalizeEditTimer_(timers()), replayGuardTimer_(timers())
{}

void InputEditHistory::trackEdit(std::optional<EditKind> kind)
{
    if (isApplyingUndoRedo_) {
        return;
    }
    if (kind && tracksEditOfAnotherKind(*kind)) {
        settleTrackedEdit();
    }
    if (!pendingBeforeSnapshot_) {
        pendingBeforeSnapshot_ = capture_();
        pendingKind_ = kind;
    }
    scheduleTrackedEditFinalize();
}

bool InputEditHistory::tracksEditOfAnotherKind(EditKind kind) const
{
    return pendingBeforeSnapshot_ && pendingKind_ != kind;
}

void InputEditHistory::settleTrackedEdit()
{
    finalizeEditTimer_->stop();
    settleExtensions_ = 0;
    recordTrackedEdit();
}

void InputEditHistory::trackEditFrom(const InputSnapshot& before, EditKind kind)
{
    if (isApplyingUndoRedo_ || pendingBeforeSnapshot_) {
        return;
    }
    pendingBeforeSnapshot_ = before;
    pendingKind_ = kind;
    scheduleTrackedEditFinalize();
}

void InputEditHistory::scheduleTrackedEditFinalize()
{
    finalizeEditTimer_->start(kSettleDelay, [this] { finalizeTrackedEdit(); });
}

void InputEditHistory::finalizeTrackedEdit()
{
    if (echoPending_ && settleExtensions_ < kMaxSettleExtensions) {
        ++settleExtensions_;
        scheduleTrackedEditFinalize();
        return;
    }
    settleExtensions_ = 0;
    recordTrackedEdit();
}

void InputEditHistory::recordTrackedEdit()
{
    if (!isApplyingUndoRedo_ && pendingBeforeSnapshot_) {
        const std::optional<InputSnapshot> after = capture_();
        if (after && *after != *pendingBeforeSnapshot_) {
            undoStack_.push_back(*pendingBeforeSnapshot_);
            if (undoStack_.size() > size_t(maxUndoDepth)) {
                undoStack_.erase(undoStack_.begin(), undoStack_.end() - maxUndoDepth);
            }
            redoStack_.clear();
        }
    }
    pendingBeforeSnapshot_.reset();
    pendingKind_.reset();
}

void InputEditHistory::undo() { step(Direction::Undo); }

void InputEditHistory::redo() { step(Direction::Redo); }

void InputEditHistory::keystrokesSent() { echoPending_ = true; }

void InputEditHistory::outputArrived()
{
    echoPending_ = false;
    if (finalizeEditTimer_->isActive()) {
        scheduleTrackedEditFinalize();
    }
    if (replayGuardTimer_->isActive() && guardExtensions_ < kMaxGuardExtensions) {
        ++guardExtensions_;
        startReplayGuard();
    }
}

void InputEditHistory::step(Direction direction)
{
    if (isApplyingUndoRedo_) {
        queuedSteps_.push_back(direction);
        return;
    }
    std::vector<InputSnapshot>& source = direction == Direction::Undo ? undoStack_ : redoStack_;
    std::vector<InputSnapshot>& target = direction == Direction::Undo ? redoStack_ : undoStack_;
    if (source.empty()) {
        return;
    }
    // The entry leaves its stack only once the present input is known, so a failed capture
    // loses nothing.
    const std::optional<InputSnapshot> present = capture_();
    if (!present) {
        return;
    }
    const InputSnapshot entry = source.back();
    source.pop_back();
    target.push_back(*present);
    applySnapshot(entry);
}

void InputEditHistory::applySnapshot(const InputSnapshot& target)
{
    isApplyingUndoRedo_ = true;
    endTrackedEdit();
    const std::optional<InputSnapshot> present = capture_();
    if (!present) {
        endReplayGuard();
        return;
    }
    const std::string bytes =
        replayPayload(*present, target, learned_ ? learned_() : LearnedCharacterSteps{});
    if (!bytes.empty()) {
        send_(bytes);
        echoPending_ = true;
    }
    guardExtensions_ = 0;
    startReplayGuard();
}

void InputEditHistory::startReplayGuard()
{
    replayGuardTimer_->start(kReplayGuard, [this] { replayGuardElapsed(); });
}

void InputEditHistory::replayGuardElapsed()
{
    // Until the shell has echoed the replay, the input it shows is the one before it, and a
    // queued step worked out from that would rewrite the wrong text.
    if (echoPending_ && guardExtensions_ < kMaxGuardExtensions) {
        ++guardExtensions_;
        startReplayGuard();
        return;
    }
    endReplayGuard();
}

void InputEditHistory::endReplayGuard()
{
    isApplyingUndoRedo_ = false;
    if (queuedSteps_.empty()) {
        return;
    }
    const Direction next = queuedSteps_.front();
    queuedSteps_.erase(queuedSteps_.begin());
    step(next);
    // A step that found nothing to do starts no replay; the rest of the queue goes on.
    if (!isApplyingUndoRedo_) {
        endReplayGuard();
    }
}

void InputEditHistory::clear()
{
    undoStack_.clear();
    redoStack_.clear();
    queuedSteps_.clear();
    endTrackedEdit();
}

void InputEditHistory::endTrackedEdit()
{
    settleExtensions_ = 0;
    pendingBeforeSnapshot_.reset();
    pendingKind_.reset();
    finalizeEditTimer_->stop();
}
