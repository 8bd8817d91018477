#include <algorithm>
#include <cstdio>

#include "terminal/control_dispatcher.h"

namespace term {

// DECRQCRA: xterm's checksum of a rectangle — the sum of the characters (an empty cell counts
// as a space, a character with marks as its base) plus weights for some attributes, reported
// negated in 16 bits. Conformance suites read the screen with it.
void ControlDispatcher::reportChecksum(const Sequence& s)
{
    int id = s.param(0, 0);
    Rect area = rectangle(s, 2).value_or(Rect{0, 0, -1, -1});
    uint32_t sum = 0;
    for (int r = area.top; r <= area.bottom; ++r) {
        for (int c = area.left; c <= area.right; ++c) {
            const Cell& cell = screen_.cellAt(r, c);
            if (cell.isPlaceholder())
                continue;
            char32_t ch = cell.isEmpty() ? U' ' : cell.codepoint();
            if (cell.hasCombiningMarks())
                ch = screen_.line(screen_.screenTopLine() + r)->codepoints(c)[0];
            sum += ch;
            if (cell.has(Underline))
                sum += 0x10;
            if (cell.has(Inverse))
                sum += 0x20;
            if (cell.has(Blink))
                sum += 0x40;
            if (cell.has(Bold))
                sum += 0x80;
        }
    }
    char hex[8];
    snprintf(hex, sizeof hex, "%04X", unsigned(-sum) & 0xFFFFu);
    reply("\x1bP" + std::to_string(id) + "!~" + hex + "\x1b\\");
}

} // namespace term
