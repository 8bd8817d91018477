#pragma once

#include "terminal/line_view.h"

#include <array>
#include <cstdint>

/// The kinds of character whose count a shell's line editor may keep otherwise than the editing
/// counts by default (see input_characters.h), and what a tab learned of one shell's counts.
enum class CharacterClass {
    Plain, ///< one narrow character, or a blank: every line editor counts it as one
    Wide, ///< one character over two cells (CJK)
    Combining, ///< a character with combining marks after it
    Emoji, ///< an emoji sequence: joiners, variation selectors, modifiers, flags
};
inline constexpr int kCharacterClassCount = 4;

/// How many units (see CellCharacters) of each class some cells hold.
using CharacterUnits = std::array<int64_t, kCharacterClassCount>;

/// How the editing sees one cell's characters.
struct CellCharacters {
    CharacterClass kind = CharacterClass::Plain;
    /// The characters of its class that a shell may count otherwise: a wide character is one, a
    /// combining sequence or an emoji sequence has one per code point that takes no space of its
    /// own (marks, joiners, selectors), which some line editors step over one by one.
    int units = 0;
    /// Whether a line editor that adds up the widths of the code points places the cursor where
    /// the terminal draws the cell: not for an emoji sequence drawn wider or narrower than its
    /// code points' widths (a ZWJ family is 2 + 0 + 2 + 0 + 2 by them, two cells on the screen).
    /// Past such a cell the shell's cursor on the screen does not show its place in the line.
    bool drawnAsMeasured = true;
};

/// The characters in the cell at `column`; a placeholder cell holds none.
CellCharacters cellCharacters(const term::LineView& line, int column);

/// What one tab's shell was seen to count otherwise, per class: the steps it needs per unit on
/// top of the editing's default count (fish steps over each combining mark: one more per mark).
class LearnedCharacterSteps {
public:
    static constexpr int kMaxExtraPerUnit = 8;

    int extraPerUnit(CharacterClass kind) const { return extra_[size_t(kind)]; }
    /// Adds `extra` steps per unit for `kind` (negative when the shell needs fewer), within
    /// 0 and kMaxExtraPerUnit.
    void learn(CharacterClass kind, int extra);
    /// The steps a shell needs over `cell` beyond the default count.
    int64_t extraSteps(const CellCharacters& cell) const
    {
        return int64_t(extraPerUnit(cell.kind)) * cell.units;
    }
    /// The steps a shell needs over cells holding `units` beyond the default count.
    int64_t extraSteps(const CharacterUnits& units) const;

private:
    std::array<int, kCharacterClassCount> extra_{};
};
