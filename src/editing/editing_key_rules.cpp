#include "editing/editing_key_rules.h"

#include <QList>

#include <algorithm>

namespace {

bool hasCommandModifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::ShiftModifier) &&
        !modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::MetaModifier);
}

bool hasNoControlOptionOrCommand(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool isCommandKey(const EditingKey& key, int letter)
{
    return hasCommandModifiers(key.modifiers) && key.key == letter;
}

} // namespace

bool isPrintableScalar(char32_t scalar)
{
    const bool isControl = scalar < 0x20 || scalar == 0x7F || (scalar >= 0x80 && scalar <= 0x9F);
    const bool isSpecialKeyCode = scalar >= 0xF700 && scalar <= 0xF8FF;
    return !isControl && !isSpecialKeyCode;
}

bool isMotionKey(const EditingKey& key)
{
    switch (key.key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: break;
    }
    const bool ctrlOnly = (key.modifiers & ~(Qt::KeypadModifier)) == Qt::ControlModifier;
    const bool altOnly = (key.modifiers & ~(Qt::KeypadModifier)) == Qt::AltModifier;
    // The line editors' own motions: Ctrl+A/E/B/F by character and line, Alt+B/F by word.
    return (ctrlOnly &&
               (key.key == Qt::Key_A || key.key == Qt::Key_E || key.key == Qt::Key_B ||
                   key.key == Qt::Key_F)) ||
        (altOnly && (key.key == Qt::Key_B || key.key == Qt::Key_F));
}

bool movesCursorForward(const EditingKey& key)
{
    const bool ctrlOnly = (key.modifiers & ~(Qt::KeypadModifier)) == Qt::ControlModifier;
    const bool altOnly = (key.modifiers & ~(Qt::KeypadModifier)) == Qt::AltModifier;
    return isMotionKey(key) &&
        (key.key == Qt::Key_Right || key.key == Qt::Key_End ||
            (ctrlOnly && (key.key == Qt::Key_E || key.key == Qt::Key_F)) ||
            (altOnly && key.key == Qt::Key_F));
}

bool endsCommandLine(const EditingKey& key)
{
    if (hasCommandModifiers(key.modifiers)) {
        return false;
    }
    if (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) {
        return !key.modifiers.testFlag(Qt::AltModifier);
    }
    const bool ctrlOnly = (key.modifiers & ~(Qt::KeypadModifier)) == Qt::ControlModifier;
    return ctrlOnly &&
        (key.key == Qt::Key_C || key.key == Qt::Key_J || key.key == Qt::Key_M ||
            key.key == Qt::Key_O);
}

EditingKeyRule editingKeyRule(const EditingKey& key)
{
    if (isCommandKey(key, Qt::Key_A)) {
        return EditingKeyRule::SelectInput;
    }
    if (isCommandKey(key, Qt::Key_Z)) {
        return EditingKeyRule::Undo;
    }
    if (isRedoKeyEquivalent(key)) {
        return EditingKeyRule::Redo;
    }
    return EditingKeyRule::Other;
}

bool isRedoKeyEquivalent(const EditingKey& key) { return isCommandKey(key, Qt::Key_Y); }

bool isSelectionDeleteKey(const EditingKey& key)
{
    return hasNoControlOptionOrCommand(key.modifiers) &&
        (key.key == Qt::Key_Backspace || key.key == Qt::Key_Delete);
}

bool shouldTrackAsEditableInputKey(const EditingKey& key)
{
    if (isSelectionDeleteKey(key)) {
        return true;
    }
    if (hasCommandModifiers(key.modifiers) || isMotionKey(key) || endsCommandLine(key)) {
        return false;
    }
    const QList<uint> scalars = key.text.toUcs4();
    if (hasNoControlOptionOrCommand(key.modifiers) &&
        std::any_of(scalars.begin(), scalars.end(), isPrintableScalar)) {
        return true;
    }
    switch (key.key) {
    // Completion, history recall, the shell's deletions and kills.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return true;
    // A search, a redraw, a suspension or an abort changes no input by itself.
    case Qt::Key_C:
    case Qt::Key_G:
    case Qt::Key_L:
    case Qt::Key_Q:
    case Qt::Key_R:
    case Qt::Key_S:
    case Qt::Key_Z:
    case Qt::Key_Backslash: return false;
    default: break;
    }
    // Ctrl or Alt with a letter or punctuation: the line editor's own editing keys (Ctrl+W, Ctrl+U,
    // Ctrl+K, Ctrl+Y, Ctrl+T, Ctrl+D, Alt+D, Alt+Backspace, Ctrl+_ …).
    const bool hasControlOrAlt = key.modifiers & (Qt::ControlModifier | Qt::AltModifier);
    return hasControlOrAlt && key.key >= Qt::Key_Space && key.key <= Qt::Key_AsciiTilde;
}

EditKind editKindOf(const EditingKey& key)
{
    if (isSelectionDeleteKey(key) || shouldReplaceSelectionOnKeyPress(key)) {
        return EditKind::Typing;
    }
    switch (key.key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return EditKind::Completion;
    case Qt::Key_Up:
    case Qt::Key_Down: return EditKind::Recall;
    default: return EditKind::LineEditorKey;
    }
}

bool shouldReplaceSelectionOnKeyPress(const EditingKey& key)
{
    const QList<uint> scalars = key.text.toUcs4();
    return hasNoControlOptionOrCommand(key.modifiers) && !scalars.isEmpty() &&
        std::all_of(scalars.begin(), scalars.end(), isPrintableScalar);
}
