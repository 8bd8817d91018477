#include <gtest/gtest.h>

#include <optional>

#include "terminal_fixture.h"

namespace term {
namespace {

SelectionRange range(int64_t l1, int c1, int64_t l2, int c2) { return {{l1, c1}, {l2, c2}}; }

TEST(Selection, CharacterSelectionSnapsToCellSides)
{
    struct Case {
        const char* name;
        AbsPos press;
        CellSide pressSide;
        AbsPos release;
        CellSide releaseSide;
        std::optional<SelectionRange> expected;
        const char* text;
    } cases[] = {
        {"forward", {0, 2}, CellSide::Left, {0, 5}, CellSide::Right, range(0, 2, 0, 6), "cdef"},
        {"backward", {0, 5}, CellSide::Right, {0, 2}, CellSide::Left, range(0, 2, 0, 6), "cdef"},
        {"right half of the press cell starts after it", {0, 2}, CellSide::Right, {0, 4},
            CellSide::Right, range(0, 3, 0, 5), "de"},
        {"across an unwrapped line end", {0, 8}, CellSide::Left, {1, 1}, CellSide::Right,
            range(0, 8, 1, 2), "ij\nkl"},
        {"into the empty part of a line", {2, 0}, CellSide::Left, {2, 9}, CellSide::Right,
            range(2, 0, 2, 10), "mn"},
        {"a click without a drag", {0, 1}, CellSide::Left, {0, 1}, CellSide::Left, std::nullopt,
            ""},
        // Row 3 is "x", a wide character in cells 1 and 2, "y".
        {"click on the left part of a wide character", {3, 1}, CellSide::Left, {3, 1},
            CellSide::Left, std::nullopt, ""},
        {"click on the right part of its left cell", {3, 1}, CellSide::Right, {3, 1},
            CellSide::Right, std::nullopt, ""},
        {"click on the left part of its right cell", {3, 2}, CellSide::Left, {3, 2}, CellSide::Left,
            std::nullopt, ""},
        {"click on the right part of a wide character", {3, 2}, CellSide::Right, {3, 2},
            CellSide::Right, std::nullopt, ""},
        {"between the two halves' inner sides", {3, 1}, CellSide::Right, {3, 2}, CellSide::Left,
            std::nullopt, ""},
        {"drag over a wide character", {3, 1}, CellSide::Left, {3, 2}, CellSide::Right,
            range(3, 1, 3, 3), "\xe6\xbc\xa2"},
        {"drag from the middle of a wide character", {3, 1}, CellSide::Right, {3, 3},
            CellSide::Right, range(3, 1, 3, 4),
            "\xe6\xbc\xa2"
            "y"},
        {"drag back into the middle of a wide character", {3, 0}, CellSide::Left, {3, 2},
            CellSide::Left, range(3, 0, 3, 3), "x\xe6\xbc\xa2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 4, 0);
        t.feed("abcdefghij\r\nkl\r\nmn\r\nx\xe6\xbc\xa2"
               "y");
        t.startSelection(c.press, c.pressSide, SelectionUnit::Character);
        t.extendSelection(c.release, c.releaseSide);
        EXPECT_EQ(t.selection(), c.expected);
        EXPECT_EQ(t.selectedText(), c.text);
    }
}

TEST(Selection, NeverCutsAWideCharacter)
{
    Terminal t(10, 2, 0);
    t.feed("a\xe6\xbc\xa2"
           "b\xe5\xad\x97"
           "c"); // a 漢 b 字 c: cells a,W,_,b,W,_,c
    t.startSelection({0, 2}, CellSide::Left, SelectionUnit::Character); // inside 漢
    t.extendSelection({0, 4}, CellSide::Right); // inside 字
    // The range grows to whole characters, so highlight, text and deletion agree.
    EXPECT_EQ(*t.selection(), range(0, 1, 0, 6));
    EXPECT_EQ(t.selectedText(),
        "\xe6\xbc\xa2"
        "b\xe5\xad\x97");

    t.setSelection(range(0, 2, 0, 5));
    EXPECT_EQ(*t.selection(), range(0, 1, 0, 6));
    t.setSelection(range(0, 2, 0, 2)); // empty, in the middle of 漢
    EXPECT_FALSE(t.selection());
}

TEST(Selection, WordAndLineUnits)
{
    struct Case {
        const char* name;
        AbsPos click;
        SelectionUnit unit;
        SelectionRange expected;
        const char* text;
    } cases[] = {
        // Rows: "vi  ~/src/ma" "in.cpp (abcd" "efghijklmnop" "qrstuvwxyz" "next".
        {"word with path characters", {0, 6}, SelectionUnit::Word, range(0, 4, 1, 6),
            "~/src/main.cpp"},
        {"punctuation alone", {1, 7}, SelectionUnit::Word, range(1, 7, 1, 8), "("},
        {"a run of blanks", {0, 2}, SelectionUnit::Word, range(0, 2, 0, 4), "  "},
        {"word continues over wraps", {2, 1}, SelectionUnit::Word, range(1, 8, 3, 10),
            "abcdefghijklmnopqrstuvwxyz"},
        {"line covers the whole wrapped line", {2, 0}, SelectionUnit::Line, range(0, 0, 3, 10),
            "vi  ~/src/main.cpp (abcdefghijklmnopqrstuvwxyz"},
        {"line of a single row", {4, 2}, SelectionUnit::Line, range(4, 0, 4, 4), "next"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(12, 5, 0);
        t.feed("vi  ~/src/main.cpp (abcdefghijklmnopqrstuvwxyz\r\nnext");
        t.startSelection(c.click, CellSide::Left, c.unit);
        ASSERT_TRUE(t.selection());
        EXPECT_EQ(*t.selection(), c.expected);
        EXPECT_EQ(t.selectedText(), c.text);
    }
    Terminal wide(12, 2, 0);
    wide.feed("x \xe6\xbc\xa2\xe5\xad\x97"
              "ab y"); // x, space, 漢字 (four cells), ab, space, y
    wide.startSelection({0, 3}, CellSide::Left, SelectionUnit::Word); // on the right half of 漢
    EXPECT_EQ(*wide.selection(), range(0, 2, 0, 8));
    EXPECT_EQ(wide.selectedText(),
        "\xe6\xbc\xa2\xe5\xad\x97"
        "ab");

    Terminal t(12, 5, 0);
    t.feed("one two three");
    t.startSelection({0, 1}, CellSide::Left, SelectionUnit::Word);
    t.extendSelection({0, 9}, CellSide::Left); // dragging extends by whole words
    EXPECT_EQ(t.selectedText(), "one two three");
}

TEST(Selection, FollowsItsTextAsTheScreenScrolls)
{
    Terminal t(10, 2, 3);
    t.feed("first\r\nsecond");
    t.startSelection({1, 0}, CellSide::Left, SelectionUnit::Line);
    t.feed("\r\nthird\r\nfourth");
    EXPECT_EQ(t.selectedText(), "second"); // absolute lines do not move with scrolling
    t.feed("\r\n5\r\n6\r\n7");
    EXPECT_FALSE(t.selection()); // its line was dropped from the scrollback

    t.setSelection(range(4, 0, 6, 1));
    t.feed("\r\n8\r\n9\r\n10"); // line 4 is dropped: the selection keeps what is left
    EXPECT_EQ(*t.selection(), range(5, 0, 6, 1));
}

TEST(Selection, EndsWhenTheScreenChanges)
{
    Terminal t(10, 3, 10);
    t.feed("hello");
    t.setSelection(range(0, 0, 0, 5));
    t.feed("\x1b[?1049h");
    EXPECT_FALSE(t.selection());
    t.feed("\x1b[?1049l");
    EXPECT_FALSE(t.selection());

    t.setSelection(range(0, 0, 0, 5));
    t.feed("\x1b[?1049h");
    t.setSelection(range(0, 0, 0, 5));
    t.resize(4, 3); // the alternate screen is cut, not reflowed: its selection goes
    EXPECT_FALSE(t.selection());
    t.feed("\x1b[?1049l");

    t.setSelection(range(0, 0, 0, 2));
    t.clearSelection();
    EXPECT_FALSE(t.selection());
    EXPECT_EQ(t.selectedText(), "");
}

TEST(Selection, EndsWhenTheWholeScreenIsErased)
{
    // Clearing the whole screen (a shell's Ctrl+L) takes the selection with the text it covered,
    // so a later copy cannot put blanks or newer text on the clipboard.
    Terminal t(10, 3, 10);
    t.feed("hello");
    t.setSelection(range(0, 0, 0, 5));
    t.feed("\x1b[H\x1b[2J");
    EXPECT_FALSE(t.selection());
    // Erasing only below the cursor leaves a selection above it alone.
    t.feed("hello\r\n");
    t.setSelection(range(0, 0, 0, 5));
    t.feed("\x1b[J");
    EXPECT_EQ(t.selectedText(), "hello");
}

TEST(Selection, StaysOnItsCharactersThroughAReflow)
{
    Terminal t(10, 3, 10);
    t.feed("say hello world"); // "say hello " + "world"
    t.setSelection(range(0, 4, 1, 5));
    ASSERT_EQ(t.selectedText(), "hello world");
    t.resize(20, 3);
    EXPECT_EQ(*t.selection(), range(0, 4, 0, 15));
    EXPECT_EQ(t.selectedText(), "hello world");
    t.resize(6, 3); // "say he" "llo wo" "rld"
    EXPECT_EQ(*t.selection(), range(0, 4, 2, 3));
    EXPECT_EQ(t.selectedText(), "hello world");
}

TEST(Selection, GesturesOutsideTheTextAreClamped)
{
    Terminal t(10, 3, 5);
    t.feed("one two\r\nthree");
    // Far above the first line and left of column 0: a word search must stay on real lines.
    t.startSelection({-50, -3}, CellSide::Left, SelectionUnit::Word);
    t.extendSelection({99, 42}, CellSide::Right);
    ASSERT_TRUE(t.selection());
    EXPECT_LE(t.selection()->start, t.selection()->end);
    EXPECT_EQ(t.selection()->start, (AbsPos{0, 0}));
    EXPECT_EQ(t.selection()->end, (AbsPos{2, 10}));

    t.setSelection(range(7, 99, -4, -1));
    EXPECT_EQ(*t.selection(), range(0, 0, 2, 10));
}

TEST(Selection, RangeTextMatchesCopyRules)
{
    Terminal t(6, 4, 0);
    t.feed("ab  \x1b[1;6Hz\r\n\r\ncd");
    // Empty cells inside a line read as spaces; an empty line is just a line break.
    EXPECT_EQ(t.text({0, 0}, {2, 6}), "ab   z\n\ncd");
    EXPECT_EQ(t.text({0, 1}, {0, 3}), "b ");
}

} // namespace
} // namespace term
