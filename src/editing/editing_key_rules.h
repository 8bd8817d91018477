#pragma once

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

/// A key that edits the input: Backspace, Delete or a key producing printable text, with neither
/// Ctrl, Alt nor Super held (Shift is allowed).
bool shouldTrackAsEditableInputKey(const EditingKey& key);

/// A key whose text replaces a selection: only printable text, with neither Ctrl, Alt nor Super.
bool shouldReplaceSelectionOnKeyPress(const EditingKey& key);

/// Backspace or Delete with neither Ctrl, Alt nor Super: over a selection, they delete it.
bool isSelectionDeleteKey(const EditingKey& key);

/// A printable scalar: not a control character and below the private-use block at U+F700 where
/// special keys are reported on some platforms (which also leaves out everything above it).
bool isPrintableScalar(char32_t scalar);
