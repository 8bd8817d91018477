#pragma once

/// What kind of edit of the command line a user action makes. Keys of one kind pressed close
/// together make one undo step, as the characters of a typed word do; an edit of another kind
/// begins a step of its own.
enum class EditKind {
    Typing, ///< printable text, Backspace and Delete
    LineEditorKey, ///< the line editor's own editing keys: Ctrl+W, Ctrl+U, Ctrl+K, Ctrl+Y, Alt+D…
    Completion, ///< Tab
    Recall, ///< history recall: Up, Down
    Paste, ///< a paste or a drop
};
