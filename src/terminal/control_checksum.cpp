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
    bool origin = screen_.modes().originMode;
    int rowBase = origin ? screen_.scrollTop() : 0;
    int columnBase = origin ? screen_.leftMargin() : 0;
    int top = rowBase + s.param(2, 1) - 1;
    int left = columnBase + s.param(3, 1) - 1;
    int bottom = std::min(rowBase + s.param(4, screen_.rows()) - 1, screen_.rows() - 1);
    int right = std::min(columnBase + s.param(5, screen_.columns()) - 1, screen_.columns() - 1);
    uint32_t sum = 0;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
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
