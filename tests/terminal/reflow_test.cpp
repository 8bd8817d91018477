#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::allText;
using testing::screenText;

struct ReflowCase {
    const char* name;
    int columns, rows;
    const char* input;
    int newColumns, newRows;
    const char* all; // every retained line joined by '|'
    int cursorRow, cursorColumn;
};

TEST(Reflow, RewrapsTextAndKeepsTheCursorOnItsCharacter)
{
    const ReflowCase cases[] = {
        {"narrower wraps a long line", 10, 4, "abcdefgh", 4, 4, "abcd|efgh", 1, 3},
        {"wider joins wrapped rows", 4, 4, "abcdefgh\x1b[2;2H", 10, 4, "abcdefgh", 0, 5},
        {"unwrapped lines stay apart", 10, 4, "ab\r\ncd", 4, 4, "ab|cd", 1, 2},
        {"cursor in the middle follows its character", 10, 4, "abcdefgh\x1b[1;7H", 3, 4,
            "abc|def|gh", 2, 0},
        {"cursor after the text keeps its distance", 10, 4, "ab\x1b[1;6H", 4, 4, "ab", 1, 1},
        {"wide character moves whole", 5, 4, "abc\xe6\xbc\xa2", 4, 4, "abc|\xe6\xbc\xa2", 1, 2},
        {"wide character gap disappears when joined", 4, 4, "abc\xe6\xbc\xa2", 10, 4,
            "abc\xe6\xbc\xa2", 0, 5},
        {"lines go to the scrollback when the screen shrinks", 10, 4, "1\r\n2\r\n3\r\n4", 10, 2,
            "1|2|3|4", 1, 1},
        {"lines come back from the scrollback when it grows", 10, 2, "1\r\n2\r\n3\r\n4", 10, 4,
            "1|2|3|4", 3, 1},
        {"blank rows below the cursor are not kept", 10, 4, "a\x1b[H", 10, 2, "a", 0, 0},
        {"scrollback lines are rewrapped too", 6, 2, "abcdef12\r\nx\r\ny", 3, 2, "abc|def|12|x|y",
            1, 1},
        {"empty lines survive in the scrollback", 10, 2, "a\r\n\r\nb", 5, 2, "a||b", 1, 1},
        {"a wide character cannot go to one column", 2, 2, "\xe6\xbc\xa2x", 1, 2, "x", 0, 0},
        {"text below the cursor is never lost", 10, 3, "1\r\n2\r\n3\x1b[H", 10, 2, "1|2|3", 0, 0},
        // A shell redrawing its prompt goes up to the rows it drew and erases them from their
        // start: the row above no longer runs on into them, so old text is not joined to new.
        {"a row erased to its end from the start ends the row above", 4, 4,
            "abcdefgh\r\nz\x1b[A\r\x1b[Kxy", 10, 4, "abcd|xy|z", 1, 2},
        {"a row erased whole ends the row above", 4, 4, "abcdefgh\r\nz\x1b[A\x1b[2K\rxy", 10, 4,
            "abcd|xy|z", 1, 2},
        {"erasing from the middle keeps the rows joined", 4, 4,
            "abcdefgh\r\nz\x1b[A\x1b[2G\x1b[Kxy", 10, 4, "abcdexy|z", 0, 7},
        {"clearing the row just wrapped into keeps the rows joined (zsh)", 4, 4, "abcd \r\x1b[Kef",
            10, 4, "abcdef", 0, 6},
    };
    for (const ReflowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.columns, c.rows, 100);
        t.feed(c.input);
        t.resize(c.newColumns, c.newRows);
        EXPECT_EQ(allText(t), c.all);
        EXPECT_EQ(t.cursor().row, c.cursorRow);
        EXPECT_EQ(t.cursor().column, c.cursorColumn);
        EXPECT_EQ(t.columns(), c.newColumns);
        EXPECT_EQ(t.rows(), c.newRows);
    }
    // A cursor that ended up just past a full row waits to wrap, so typing goes on after the text.
    Terminal t(10, 4, 100);
    t.feed("abcdefgh");
    t.resize(4, 4);
    EXPECT_TRUE(t.cursor().pendingWrap);
    t.feed("i");
    EXPECT_EQ(allText(t), "abcd|efgh|i");
}

// After a clear or a reset the screen shows only the new prompt at its top; no resize may bring
// the output above it back onto the screen.
TEST(Reflow, AClearedScreenKeepsItsTopLine)
{
    struct Case {
        const char* name;
        const char* clear;
        int newColumns, newRows;
    } const cases[] = {
        {"reset, one row less",
            "\x1b"
            "c",
            10, 3},
        {"reset, narrower",
            "\x1b"
            "c",
            8, 4},
        {"reset, taller",
            "\x1b"
            "c",
            10, 6},
        {"erase display and home, one row less", "\x1b[H\x1b[2J", 10, 3},
        {"erase display and home, shorter and wider", "\x1b[H\x1b[2J", 12, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 4, 100);
        t.feed("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
        t.feed(c.clear);
        t.feed("$ ");
        t.resize(c.newColumns, c.newRows);
        EXPECT_EQ(screenText(t), "$ ");
        EXPECT_EQ(t.cursor().row, 0);
        EXPECT_EQ(t.cursor().column, 2);
    }
}

// A height change moves lines between the screen and the scrollback and leaves every other line
// as it was, even when the lines that come back span several of the scrollback's blocks and
// more lines are written afterwards.
TEST(Reflow, AHeightChangeMovesOnlyLinesBetweenScreenAndScrollback)
{
    Terminal t(130, 2, 10000);
    std::string expected;
    auto write = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // Each line fills its row and wraps once, so 300 lines hold 78 000 cells.
            std::string line = std::to_string(i) + ":";
            line.resize(260, char('a' + i % 26));
            t.feed(line + "\r\n");
            expected += line.substr(0, 130) + "|" + line.substr(130) + "|";
        }
    };
    write(0, 300);
    t.feed("$ ");
    const int64_t prompt = t.cursorPosition().line;
    AbsPos tracked[] = {AbsPos{7, 5}, AbsPos{prompt - 1, 3}};
    for (const int rows : {200, 2, 7, 1, 150}) {
        SCOPED_TRACE(rows);
        t.resize(130, rows, tracked);
        EXPECT_EQ(allText(t), expected + "$ ");
        EXPECT_EQ(t.firstRetainedLine(), 0);
        EXPECT_EQ(t.screenTopLine(), prompt + 1 - rows);
        EXPECT_EQ(tracked[0], (AbsPos{7, 5}));
        EXPECT_EQ(tracked[1], (AbsPos{prompt - 1, 3}));
        EXPECT_EQ(t.cursorPosition(), (AbsPos{prompt, 2}));
    }
    t.feed("\r\n");
    expected += "$ |";
    write(300, 310);
    EXPECT_EQ(allText(t) + "|", expected);
}

// At another width, the older history is reflowed line by line on its own, apart from the lines
// near the screen and from any tracked position. A tracked position on the oldest line makes
// the whole history take the general path, so the two must agree on every line, the cursor and
// the positions, for text with wrapped lines, wide characters and prompt marks.
TEST(Reflow, TheHistoryReflowedLineByLineMatchesTheGeneralPath)
{
    std::string input;
    for (int i = 0; i < 400; ++i) {
        if (i % 37 == 0)
            input += "\x1b]133;A\x07$ \x1b]133;B\x07cmd\r\n\x1b]133;C\x07";
        input += std::to_string(i) + ":";
        input += std::string(size_t(i * 7 % 53), char('a' + i % 26));
        if (i % 5 == 0)
            input += "\xe6\xbc\xa2x\xe6\xbc\xa2";
        input += i % 11 == 0 ? "\r\n\r\n" : "\r\n";
    }
    input += "$ tail";
    for (const auto& [columns, rows] : {std::pair{7, 5}, std::pair{13, 30}, std::pair{40, 3},
             std::pair{200, 60}, std::pair{1, 4}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        Terminal streamed(20, 10, 1000);
        Terminal general(20, 10, 1000);
        streamed.feed(input);
        general.feed(input);
        const int64_t oldest = general.firstRetainedLine();
        AbsPos streamedTracked[] = {AbsPos{oldest + 300, 2}};
        AbsPos generalTracked[] = {AbsPos{oldest + 300, 2}, AbsPos{oldest, 0}};
        streamed.resize(columns, rows, streamedTracked);
        general.resize(columns, rows, generalTracked);
        EXPECT_EQ(allText(streamed), allText(general));
        EXPECT_EQ(streamed.firstRetainedLine(), general.firstRetainedLine());
        EXPECT_EQ(streamed.screenTopLine(), general.screenTopLine());
        EXPECT_EQ(streamed.cursorPosition(), general.cursorPosition());
        EXPECT_EQ(streamedTracked[0], generalTracked[0]);
        for (int64_t line = general.firstRetainedLine(); line < general.screenTopLine(); ++line) {
            ASSERT_EQ(streamed.line(line)->promptMarks().hasPromptStart(),
                general.line(line)->promptMarks().hasPromptStart())
                << "line " << line;
            ASSERT_EQ(streamed.line(line)->isWrapped(), general.line(line)->isWrapped())
                << "line " << line;
        }
    }
}

TEST(Reflow, RoundTripRestoresTheLayout)
{
    Terminal t(20, 5, 100);
    t.feed("$ echo hello world and more\r\nhello world and more\r\n$ ");
    const std::string before = allText(t);
    t.resize(7, 5);
    EXPECT_EQ(allText(t).find("$ echo |hello w|orld an|d more|hello w|orld an|d more|$"), 0u);
    t.resize(20, 5);
    EXPECT_EQ(allText(t), before);
    EXPECT_EQ(t.cursor().column, 2);
    t.feed("typed");
    EXPECT_EQ(t.line(t.cursorPosition().line)->text(0, 7), "$ typed");
}

TEST(Reflow, AlternateScreenIsCutNotReflowedAndThePrimaryFollows)
{
    Terminal t(10, 3, 100);
    t.feed("0123456789abc\x1b[?1049h\x1b[1;1Hfull screen");
    t.resize(5, 3);
    EXPECT_EQ(screenText(t), "full |n");
    t.feed("\x1b[?1049l");
    EXPECT_EQ(allText(t), "01234|56789|abc");
    EXPECT_EQ(t.cursor().row, 2);
    EXPECT_EQ(t.cursor().column, 3);
}

TEST(Reflow, ASavedCursorLeftBelowAShrunkScreenIsClampedToIt)
{
    Terminal t(10, 5, 10);
    t.feed("a\r\nb\r\nc\r\nd\x1b[s"); // the cursor saved on row 3
    t.resize(10, 2); // the saved cursor is not moved by a resize
    t.feed("\x1b[?47h"); // 47 keeps the cursor: the primary's is the saved one
    t.resize(8, 2);
    t.feed("\x1b[?47l");
    EXPECT_EQ(allText(t), "a|b|c|d");
}

TEST(Reflow, TrackedPositionsFollowTheirCharacters)
{
    Terminal t(10, 4, 10);
    t.feed("0123456789abcdef\r\n$ ls"); // "0123456789" "abcdef" "$ ls"
    std::vector<AbsPos> marks{{1, 2}, {2, 2}, {2, 8}, {-5, 0}};
    t.resize(4, 4, marks);
    // "0123" "4567" "89ab" "cdef" "$ ls": the first two rows went to the scrollback.
    EXPECT_EQ(marks[0], (AbsPos{3, 0})); // 'c'
    EXPECT_EQ(marks[1], (AbsPos{4, 2})); // 'l'
    EXPECT_EQ(marks[2], (AbsPos{5, 4})); // past the text, as far from its end as before
    EXPECT_EQ(marks[3], (AbsPos{-5, 0})); // not a retained line: left alone
    EXPECT_EQ(t.line(marks[1].line)->text(marks[1].column, marks[1].column + 2), "ls");
}

TEST(Reflow, ASelectionPastTheTextAddsNoRows)
{
    for (AbsPos end :
        {AbsPos{0, 81}, AbsPos{9, 81}}) { // past "abc", and on a blank row below the text
        SCOPED_TRACE(std::to_string(end.line));
        Terminal t(140, 10, 100);
        t.feed("abc\r\nsecond line\r\n$ ");
        t.setSelection({{0, 0}, end});
        t.resize(10, 10);
        EXPECT_EQ(allText(t), "abc|second lin|e|$ ");
        EXPECT_EQ(t.cursor().row, 3);
    }
}

TEST(Reflow, SizesAreClamped)
{
    Terminal t(0, -3, -5);
    EXPECT_EQ(t.columns(), 1);
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t.scrollbackLimit(), 0);
    t.feed("\xe6\xbc\xa2x"); // a wide character cannot fit a one-column screen
    EXPECT_EQ(screenText(t), "x");
    t.resize(100000, 100000);
    EXPECT_EQ(t.columns(), Terminal::kMaxColumns);
    EXPECT_EQ(t.rows(), Terminal::kMaxRows);
}

} // namespace
} // namespace term
