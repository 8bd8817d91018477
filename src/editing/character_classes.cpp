#include "editing/character_classes.h"

#include "terminal/char_width.h"

#include <algorithm>

namespace {

bool isEmojiComponent(char32_t c)
{
    const bool joiner = c == 0x200D;
    const bool emojiSelector = c == 0xFE0F;
    const bool skinTone = c >= 0x1F3FB && c <= 0x1F3FF;
    const bool regionalIndicator = c >= 0x1F1E6 && c <= 0x1F1FF;
    const bool tag = c >= 0xE0020 && c <= 0xE007F;
    return joiner || emojiSelector || skinTone || regionalIndicator || tag;
}

} // namespace

CellCharacters cellCharacters(const term::LineView& line, int column)
{
    const term::Cell cell = line.cell(column);
    const int cells = cell.isWide() ? 2 : 1;
    if (cell.isPlaceholder()) {
        return CellCharacters{CharacterClass::Plain, 0, true};
    }
    if (!cell.hasCombiningMarks()) {
        return cells == 2 ? CellCharacters{CharacterClass::Wide, 1, true}
                          : CellCharacters{CharacterClass::Plain, 0, true};
    }
    const std::u32string codepoints = line.codepoints(column);
    int measured = 0;
    int zeroWidth = 0;
    for (const char32_t c : codepoints) {
        const int width = std::max(term::charWidth(c), 0);
        measured += width;
        zeroWidth += width == 0 ? 1 : 0;
    }
    const bool emoji = std::any_of(codepoints.begin(), codepoints.end(), isEmojiComponent);
    return CellCharacters{
        emoji ? CharacterClass::Emoji : CharacterClass::Combining, zeroWidth, measured == cells};
}

int64_t LearnedCharacterSteps::extraSteps(const CharacterUnits& units) const
{
    int64_t steps = 0;
    for (size_t kind = 0; kind < units.size(); ++kind) {
        steps += int64_t(extra_[kind]) * units[kind];
    }
    return steps;
}

void LearnedCharacterSteps::learn(CharacterClass kind, int extra)
{
    int& learned = extra_[size_t(kind)];
    learned = std::clamp(learned + extra, 0, kMaxExtraPerUnit);
}
