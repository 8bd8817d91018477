#include "editing/input_edit_history.h"

#include "editing/keystroke_payload.h"

InputEditHistory::InputEditHistory(Capture capture, Send send, const OneShotTimerFactory& timers)
    : capture_(std::move(capture)), send_(std::move(send)), finalizeEditTimer_(timers()),
      replayGuardTimer_(timers())
{}

void InputEditHistory::trackEdit()
{
    if (isApplyingUndoRedo_) {
        return;
    }
    if (!pendingBeforeSnapshot_) {
        pendingBeforeSnapshot_ = capture_();
    }
    scheduleTrackedEditFinalize();
}

void InputEditHistory::scheduleTrackedEditFinalize()
{
    finalizeEditTimer_->start(kSettleDelay, [this] { finalizeTrackedEdit(); });
}

void InputEditHistory::finalizeTrackedEdit()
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
}

void InputEditHistory::undo() { step(undoStack_, redoStack_); }

void InputEditHistory::redo() { step(redoStack_, undoStack_); }

void InputEditHistory::step(std::vector<InputSnapshot>& source, std::vector<InputSnapshot>& target)
{
    if (isApplyingUndoRedo_ || source.empty()) {
        return;
    }
    const InputSnapshot entry = source.back();
    source.pop_back();
    const std::optional<InputSnapshot> present = capture_();
    if (!present) {
        return;
    }
    target.push_back(*present);
    applySnapshot(entry);
}

void InputEditHistory::applySnapshot(const InputSnapshot& target)
{
    isApplyingUndoRedo_ = true;
    endTrackedEdit();
    const std::optional<InputSnapshot> present = capture_();
    if (!present) {
        isApplyingUndoRedo_ = false;
        return;
    }
    const std::string bytes = replayPayload(*present, target);
    if (!bytes.empty()) {
        send_(bytes);
    }
    replayGuardTimer_->start(kReplayGuard, [this] { isApplyingUndoRedo_ = false; });
}

void InputEditHistory::clear()
{
    undoStack_.clear();
    redoStack_.clear();
    endTrackedEdit();
}

void InputEditHistory::endTrackedEdit()
{
    pendingBeforeSnapshot_.reset();
    finalizeEditTimer_->stop();
}
