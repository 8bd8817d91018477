#include "terminal/char_width.h"

#include <utf8proc.h>

namespace term {

int charWidth(char32_t c)
{
    // Below U+0300 everything printable is narrow, and the big CJK blocks are all wide; only
    // the rest needs the table lookup.
    if (c < 0x300)
        return 1;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3041 && c <= 0x3096) ||
        (c >= 0x30A1 && c <= 0x30FA) || (c >= 0xAC00 && c <= 0xD7A3)) {
        return 2;
    }
    return utf8proc_charwidth(utf8proc_int32_t(c));
}

CharClass classifyRareChar(char32_t c) { return {charWidth(c), neverJoinsCluster(c)}; }

} // namespace term
