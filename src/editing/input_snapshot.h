#pragma once

#include "editing/character_classes.h"

#include <QString>

#include <cstdint>

/// The shell's input line as seen on the screen: its text, the cells it occupies and where the
/// cursor stands in it.
///
/// The cell fields describe the screen; the character fields count what the shell's line editor
/// counts (a wide character is one character over two cells, a combining mark belongs to the
/// character it joins), which is what cursor moves and DEL bytes must be counted in.
struct InputSnapshot {
    QString text;
    int64_t cellLength = 0;
    int64_t cursorCellOffset = 0;
    int64_t characterLength = 0;
    int64_t cursorCharacterOffset = 0;
    /// The units of each class after the cursor, which a shell may need more steps over than
    /// their characters (see LearnedCharacterSteps).
    CharacterUnits unitsAfterCursor{};

    /// Equal texts (canonically equivalent ones count as equal) and equal cell fields; the
    /// character fields follow from those.
    friend bool operator==(const InputSnapshot& a, const InputSnapshot& b);
};
