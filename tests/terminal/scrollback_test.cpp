#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::allText;
using testing::screenText;

std::string lineText(const Terminal& t, int64_t line)
{
    auto view = t.line(line);
    return view ? view->text(0, view->usedLength()) : "<gone>";
}

TEST(Scrollback, LinesKeepTheirNumbersWhenOldOnesAreDropped)
{
    Terminal t(10, 3, 5);
    for (int i = 0; i < 4; ++i)
        t.feed("line" + std::to_string(i) + "\r\n");
    // line0 and line1 scrolled off; nothing dropped yet.
    EXPECT_EQ(t.firstRetainedLine(), 0);
    EXPECT_EQ(t.screenTopLine(), 2);
    EXPECT_EQ(t.linesAboveScreen(), 2);
    EXPECT_EQ(lineText(t, 3), "line3");

    for (int i = 4; i < 20; ++i)
        t.feed("line" + std::to_string(i) + "\r\n");
    EXPECT_EQ(t.linesAboveScreen(), 5);
    EXPECT_EQ(t.firstRetainedLine(), 13);
    EXPECT_EQ(t.screenTopLine(), 18);
    // Line 3 is gone; line 15 still names "line15", as it did when it was written.
    EXPECT_EQ(lineText(t, 3), "<gone>");
    EXPECT_EQ(lineText(t, 13), "line13");
    EXPECT_EQ(lineText(t, 15), "line15");
    EXPECT_EQ(lineText(t, 19), "line19");
    EXPECT_FALSE(t.line(21)); // beyond the screen
    EXPECT_EQ(t.cursorPosition(), (AbsPos{20, 0}));
}

TEST(Scrollback, LimitChangesAndClearing)
{
    Terminal t(10, 2, 100);
    for (int i = 0; i < 50; ++i)
        t.feed(std::to_string(i) + "\r\n");
    EXPECT_EQ(t.linesAboveScreen(), 49);
    t.setScrollbackLimit(10);
    EXPECT_EQ(t.linesAboveScreen(), 10);
    EXPECT_EQ(t.firstRetainedLine(), 39);
    EXPECT_EQ(lineText(t, 39), "39");

    t.feed("\x1b[H\x1b[3J");
    EXPECT_EQ(t.linesAboveScreen(), 0);
    EXPECT_EQ(screenText(t), "49"); // the screen itself is left alone
    EXPECT_EQ(t.firstRetainedLine(), 49); // the screen keeps its line numbers
    EXPECT_EQ(lineText(t, 49), "49");

    Terminal none(10, 2, 0);
    none.feed("a\r\nb\r\nc");
    EXPECT_EQ(none.linesAboveScreen(), 0);
    EXPECT_EQ(none.screenTopLine(), 1);
    EXPECT_EQ(screenText(none), "b|c");
}

TEST(Scrollback, KeepsCellsWrapFlagsAndMarks)
{
    Terminal t(4, 2, 10);
    t.feed("\x1b]133;A\x07\x1b[1;32mabcdef\x1b[m\r\n\x1b[44m\x1b[K\x1b[m\r\nx\r\n");
    auto first = t.line(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isWrapped());
    EXPECT_TRUE(first->promptMarks().hasPromptStart());
    EXPECT_TRUE(first->cell(2).has(Bold));
    EXPECT_EQ(first->cell(2).foreground(), Color::indexed(2));
    EXPECT_EQ(lineText(t, 1), "ef");
    EXPECT_FALSE(t.line(1)->isWrapped());
    // An erased line with a colour keeps its colour in the scrollback.
    EXPECT_EQ(t.line(2)->cell(3).background(), Color::indexed(4));
    EXPECT_TRUE(t.line(2)->cell(3).isEmpty());
    EXPECT_EQ(allText(t), "abcd|ef||x");
}

TEST(Scrollback, PartialScrollRegionAtTheTopFeedsTheScrollback)
{
    Terminal t(10, 4, 10);
    t.feed("1\r\n2\r\n3\r\nstatus\x1b[1;3r\x1b[3;1H\nnew");
    // Like xterm: lines leaving a region that starts at the top go to the scrollback.
    EXPECT_EQ(t.linesAboveScreen(), 1);
    EXPECT_EQ(lineText(t, 0), "1");
    EXPECT_EQ(screenText(t), "2|3|new|status");

    Terminal middle(10, 4, 10);
    middle.feed("1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[3;1H\n");
    EXPECT_EQ(middle.linesAboveScreen(), 0);
}

TEST(Scrollback, StoresLinesCompactly)
{
    // 10 000 full lines at 130 columns: the cells alone take 15.6 MB at 12 bytes per cell.
    static_assert(sizeof(Cell) == 12);
    Terminal t(130, 40, 10000);
    std::string full(130, 'x');
    for (int i = 0; i < 10100; ++i)
        t.feed(full);
    EXPECT_EQ(t.linesAboveScreen(), 10000);
    EXPECT_EQ(t.line(t.firstRetainedLine())->usedLength(), 130);
}

} // namespace
} // namespace term
