#include "editing/keystroke_payload.h"

#include <algorithm>

void appendHorizontalMovePayload(std::string& bytes, int64_t delta)
{
    const std::string_view step = delta < 0 ? kCursorLeftStep : kCursorRightStep;
    for (int64_t i = 0, count = delta < 0 ? -delta : delta; i < count; ++i) {
        bytes.append(step);
    }
}

std::string horizontalMovePayload(int64_t delta)
{
    std::string bytes;
    bytes.reserve(size_t(delta < 0 ? -delta : delta) * kCursorLeftStep.size());
    appendHorizontalMovePayload(bytes, delta);
    return bytes;
}

void appendDeletePayload(std::string& bytes, int64_t count)
{
    bytes.append(size_t(std::max<int64_t>(count, 0)), kDeleteByte);
}

void appendTypedText(std::string& bytes, const QString& text)
{
    for (const char byte : text.toStdString()) {
        if (byte == '\n') {
            bytes.append(kLineBreakInsertion);
        } else {
            bytes.push_back(byte);
        }
    }
}

namespace {

/// The steps from the cursor of `snapshot` to the end of its input.
int64_t stepsToEnd(const InputSnapshot& snapshot, const LearnedCharacterSteps& learned)
{
    return std::max<int64_t>(snapshot.characterLength - snapshot.cursorCharacterOffset, 0) +
        learned.extraSteps(snapshot.unitsAfterCursor);
}

} // namespace

std::string replayPayload(
    const InputSnapshot& current, const InputSnapshot& target, const LearnedCharacterSteps& learned)
{
    std::string bytes;
    appendHorizontalMovePayload(bytes, stepsToEnd(current, learned));
    appendDeletePayload(bytes, current.characterLength);
    appendTypedText(bytes, target.text);
    appendHorizontalMovePayload(bytes, -stepsToEnd(target, learned));
    return bytes;
}

std::string selectionDeletionPayload(int64_t cursorToSelectionEnd, int64_t selectedCharacters)
{
    std::string bytes;
    appendHorizontalMovePayload(bytes, cursorToSelectionEnd);
    appendDeletePayload(bytes, std::min(selectedCharacters, kMaxDeleteBytesPerDeletion));
    return bytes;
}
