#pragma once

#include "editing/edit_kind.h"

#include <QString>
#include <Qt>

/// A key press as the command-line editing sees it: the key, the modifiers held and the text
/// the key produces.
struct EditingKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

/// What the command-line editing does with a key meant for its terminal. The editing commands
/// use the desktop's terminal convention of Ctrl+Shift for what is a plain Control key elsewhere,
/// since Control keys belong to the shell.
enum class EditingKeyRule {
    SelectInput, ///< Ctrl+Shift+A: select the typed input
    Undo, ///< Ctrl+Shift+Z: undo the last input edit
    Redo, ///< Ctrl+Shift+Y: redo it
    Other, ///< anything else: track an editing key, delete a selection it replaces
};

/// Which rule a key falls under.
EditingKeyRule editingKeyRule(const EditingKey& key);

/// Ctrl+Shift+Y with neither Alt nor Super.
bool isRedoKeyEquivalent(const EditingKey& key);

/// A key that edits the input, which opens a tracked edit for undo: Backspace and Delete, printable
/// text with neither Ctrl, Alt nor Super held (Shift is allowed), completion (Tab), history recall
/// (Up, Down) and the line editor's own editing keys with Ctrl or Alt (Ctrl+W/U/K/Y, Alt+D…).
/// Motion keys, keys that end the command line, and search, redraw and job-control keys are not.
bool shouldTrackAsEditableInputKey(const EditingKey& key);

/// The kind of edit a key that shouldTrackAsEditableInputKey makes.
EditKind editKindOf(const EditingKey& key);

/// A key that only moves the line editor's cursor: the arrows Left and Right, Home, End, and the
/// line editors' Ctrl+A/E/B/F and Alt+B/F.
bool isMotionKey(const EditingKey& key);

/// A motion key that moves the cursor forward (Right, End, Ctrl+E/F, Alt+F): at the end of the
/// input, where the shell shows a suggestion, it takes the suggestion (or its next word) in.
bool movesCursorForward(const EditingKey& key);

/// A key that ends the command line: Return or Enter, Ctrl+C, Ctrl+J, Ctrl+M, Ctrl+O.
bool endsCommandLine(const EditingKey& key);

/// A key whose text replaces a selection: only printable text, with neither Ctrl, Alt nor Super.
bool shouldReplaceSelectionOnKeyPress(const EditingKey& key);

/// Backspace or Delete with neither Ctrl, Alt nor Super: over a selection, they delete it.
bool isSelectionDeleteKey(const EditingKey& key);

/// A printable scalar: not a C0 or C1 control, not DEL, and not in U+F700–U+F8FF, where some
/// platforms report special keys. Emoji and every other character above are printable.
bool isPrintableScalar(char32_t scalar);
