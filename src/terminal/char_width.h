#pragma once

namespace term {

/// Cells a character takes: 0 for combining and other zero-width characters, 1, or 2 for
/// East Asian wide characters and emoji (Unicode data from utf8proc).
int charWidth(char32_t c);

/// True for characters that Unicode's grapheme rules never join to the character before them
/// nor let the next one join: Latin up to the combining marks, the big CJK and Hangul syllable
/// blocks, and the pictographs (but not the skin tones among them). Lets common text skip the
/// rule lookup.
inline bool neverJoinsCluster(char32_t c)
{
    return c < 0x300 || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3041 && c <= 0x3096) ||
        (c >= 0x30A1 && c <= 0x30FA) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0x1F300 && c <= 0x1FAFF && !(c >= 0x1F3FB && c <= 0x1F3FF));
}

/// A character's width and whether it never joins a cluster.
struct CharClass {
    int width;
    bool joinsNothing;
};
/// The CharClass of characters outside the blocks classifyChar knows inline.
CharClass classifyRareChar(char32_t c);
/// The CharClass of a character, with the common blocks tested in charWidth's order.
inline CharClass classifyChar(char32_t c)
{
    if (c < 0x300)
        return {1, true};
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3041 && c <= 0x3096) ||
        (c >= 0x30A1 && c <= 0x30FA) || (c >= 0xAC00 && c <= 0xD7A3)) {
        return {2, true};
    }
    return classifyRareChar(c);
}

} // namespace term
