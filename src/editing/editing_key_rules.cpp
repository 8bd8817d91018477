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
    return scalar >= 0x20 && scalar < 0xF700 && scalar != 0x7F;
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
    const QList<uint> scalars = key.text.toUcs4();
    return hasNoControlOptionOrCommand(key.modifiers) &&
        std::any_of(scalars.begin(), scalars.end(), isPrintableScalar);
}

bool shouldReplaceSelectionOnKeyPress(const EditingKey& key)
{
    const QList<uint> scalars = key.text.toUcs4();
    return hasNoControlOptionOrCommand(key.modifiers) && !scalars.isEmpty() &&
        std::all_of(scalars.begin(), scalars.end(), isPrintableScalar);
}
