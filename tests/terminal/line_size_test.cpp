#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

TEST(LineSize, DoubleSizeLinesHoldHalfTheCharacters)
{
    struct Case {
        const char* name;
        const char* input;
        const char* screen;
        LineSize row0;
        int cursorColumn;
    };
    const Case cases[] = {
        {"DECDWL", "\x1b#6ab", "ab", LineSize::DoubleWidth, 2},
        {"DECDHL top", "\x1b#3ab", "ab", LineSize::DoubleHeightTop, 2},
        {"DECDHL bottom", "\x1b#4ab", "ab", LineSize::DoubleHeightBottom, 2},
        {"DECSWL", "\x1b#6\x1b#5ab", "ab", LineSize::Single, 2},
        {"text wraps at the middle", "\x1b#6abcdefg", "abcde|fg", LineSize::DoubleWidth, 2},
        // The cells beyond the half are kept, though not shown.
        {"the cursor moves into the half", "abcdefgh\x1b#6X", "abcdXfgh", LineSize::DoubleWidth, 4},
        {"a cursor moved down past the middle prints there, then wraps",
            "\x1b[2;1H\x1b#6\x1b[1;8H\x1b[BXY", "|       X|Y", LineSize::Single, 1},
        {"CUF stops at the middle", "\x1b#6\x1b[20CX", "    X", LineSize::DoubleWidth, 4},
        {"CUP stops at the middle", "\x1b#6\x1b[1;9HX", "    X", LineSize::DoubleWidth, 4},
        {"HPA stops at the middle", "\x1b#6\x1b[9`X", "    X", LineSize::DoubleWidth, 4},
        {"HT stops at the middle", "\x1b#6\tX", "    X", LineSize::DoubleWidth, 4},
        {"DECDWL brings the cursor back to the middle", "\x1b[9G\x1b#6X", "    X",
            LineSize::DoubleWidth, 4},
        {"the size stays with its line", "\x1b#6a\r\nb", "a|b", LineSize::DoubleWidth, 1},
        {"DECALN resets", "\x1b#6\x1b#8", "EEEEEEEEEE|EEEEEEEEEE|EEEEEEEEEE", LineSize::Single, 0},
        {"RIS resets",
            "\x1b#6\x1b"
            "c",
            "", LineSize::Single, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 3, 10);
        t.feed(c.input);
        EXPECT_EQ(testing::screenText(t), c.screen);
        EXPECT_EQ(t.line(t.screenTopLine())->lineSize(), c.row0);
        EXPECT_EQ(t.cursor().column, c.cursorColumn);
    }
}

TEST(LineSize, ScrolledOffOrClearedLinesAreSingleAgain)
{
    Terminal t(10, 2, 10);
    t.feed("\x1b#6a\r\n\r\n\r\n");
    EXPECT_EQ(t.line(t.screenTopLine())->lineSize(), LineSize::Single); // a new row came in
    EXPECT_EQ(t.line(t.firstRetainedLine())->lineSize(), LineSize::Single); // the scrollback
    t.feed("\x1b[H\x1b#6\x1b[2J");
    EXPECT_EQ(t.line(t.screenTopLine())->lineSize(), LineSize::Single);
}

} // namespace
} // namespace term
