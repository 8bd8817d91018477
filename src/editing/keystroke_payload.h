#pragma once

#include "editing/input_snapshot.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The keystrokes the command-line editing sends to the shell: the one-step cursor keys of
/// normal cursor-key mode (whatever mode the shell asked for) and DEL. A move of n characters
/// is n one-step sequences, never one sequence with a count.
inline constexpr std::string_view kCursorLeftStep = "\x1b[D";
inline constexpr std::string_view kCursorRightStep = "\x1b[C";
inline constexpr char kDeleteByte = '\x7f';
/// Alt+Return: inserts a line break into a buffer of several lines (fish, zle) where Return would
/// run it.
inline constexpr std::string_view kLineBreakInsertion = "\x1b\r";

/// The most DEL bytes one selection deletion sends.
inline constexpr int64_t kMaxDeleteBytesPerDeletion = 4096;

/// Appends |delta| steps: left for a negative delta, right for a positive one, nothing for zero.
void appendHorizontalMovePayload(std::string& bytes, int64_t delta);

/// The moves for `delta` in a buffer of their own, sized at once.
std::string horizontalMovePayload(int64_t delta);

/// Appends `count` DEL bytes (none for a count below one).
void appendDeletePayload(std::string& bytes, int64_t count);

/// Appends `text` as typed keys, each line feed as kLineBreakInsertion.
void appendTypedText(std::string& bytes, const QString& text);

/// The keystrokes that turn the input `current` into `target`: to the end of the current input,
/// erase it backwards, type the target's text, and step back to the target's cursor. The moves
/// count the steps `learned` says the shell needs besides; the erasing takes one DEL per
/// character (a line editor deletes a letter with its marks at once).
std::string replayPayload(const InputSnapshot& current, const InputSnapshot& target,
    const LearnedCharacterSteps& learned = {});

/// The keystrokes that delete a selection: `cursorToSelectionEnd` moves take the cursor to just
/// after the selection, then one DEL per selected character erases it backwards (at most
/// kMaxDeleteBytesPerDeletion).
std::string selectionDeletionPayload(int64_t cursorToSelectionEnd, int64_t selectedCharacters);
