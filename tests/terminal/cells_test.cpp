#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/cell_runs.h"
#include "terminal_fixture.h"

namespace term {
namespace {

using testing::screenText;

const char* const kWide = "\xe6\xbc\xa2"; // 漢, two cells

LineView row(const Terminal& t, int r) { return *t.line(t.screenTopLine() + r); }

TEST(Cells, EmptyIsNotASpace)
{
    Terminal t(10, 2, 0);
    t.feed("a b\x1b[6G \x1b[2;1H\x1b[1;3H");
    LineView line = row(t, 0);
    EXPECT_FALSE(line.cell(0).isEmpty());
    EXPECT_FALSE(line.cell(1).isEmpty()); // a written space
    EXPECT_EQ(line.cell(1).codepoint(), U' ');
    EXPECT_TRUE(line.cell(3).isEmpty()); // never written
    EXPECT_FALSE(line.cell(5).isEmpty()); // a written space at the end counts
    EXPECT_EQ(line.usedLength(), 6);
    EXPECT_EQ(line.text(0, line.usedLength()), "a b   "); // empty cells inside read as spaces

    t.feed("\x1b[1;6H\x1b[K"); // erasing makes cells empty again
    EXPECT_EQ(row(t, 0).usedLength(), 3);
    t.feed("\x1b[2K");
    EXPECT_EQ(row(t, 0).usedLength(), 0);
}

TEST(Cells, UsedLengthCountsBothHalvesOfAWideCharacter)
{
    Terminal t(10, 2, 0);
    t.feed(std::string("ab") + kWide);
    LineView line = row(t, 0);
    EXPECT_TRUE(line.cell(2).isWide());
    EXPECT_TRUE(line.cell(3).isPlaceholder());
    EXPECT_EQ(line.cell(3).codepoint(), 0u);
    EXPECT_EQ(line.usedLength(), 4);
    EXPECT_EQ(line.text(0, 4), std::string("ab") + kWide); // the placeholder gives no text
    EXPECT_EQ(line.text(3, 4), "");
    EXPECT_EQ(t.cursor().column, 4);
}

TEST(Cells, CombiningMarksJoinThePreviousCell)
{
    Terminal t(10, 2, 0);
    t.feed("e\xcc\x81x"); // e + U+0301
    LineView line = row(t, 0);
    EXPECT_TRUE(line.cell(0).hasCombiningMarks());
    EXPECT_EQ(line.codepoints(0), (std::u32string{U'e', 0x301}));
    EXPECT_EQ(line.cell(1).codepoint(), U'x');
    EXPECT_EQ(line.text(0, 2), "e\xcc\x81x");

    t.feed(std::string("\r\n") + kWide + "\xcc\x81"); // a mark on a wide character
    EXPECT_EQ(row(t, 1).codepoints(0), (std::u32string{0x6F22, 0x301}));
    EXPECT_TRUE(row(t, 1).cell(0).isWide());

    Terminal atStart(10, 2, 0);
    atStart.feed("\xcc\x81"
                 "a"); // nothing to join: the mark is dropped
    EXPECT_EQ(screenText(atStart), "a");

    Terminal pending(3, 2, 0);
    pending.feed("abc\xcc\x81"); // joins the last column while a wrap is pending
    EXPECT_EQ(row(pending, 0).codepoints(2), (std::u32string{U'c', 0x301}));
    EXPECT_EQ(pending.cursor().row, 0);
}

TEST(Cells, WideCharactersAtTheRightMargin)
{
    struct Case {
        const char* name;
        std::string input;
        std::string screen;
        int cursorRow, cursorColumn;
        bool firstRowWrapped;
    } cases[] = {
        {"fits exactly", std::string("abc") + kWide, std::string("abc") + kWide, 0, 4, false},
        {"one cell left: goes to the next line", std::string("abcd") + kWide,
            std::string("abcd|") + kWide, 1, 2, true},
        {"without auto-wrap it takes the last two cells", std::string("\x1b[?7labcd") + kWide,
            std::string("abc") + kWide, 0, 4, false},
        {"narrow after a wide at the margin wraps", std::string("abc") + kWide + "x",
            std::string("abc") + kWide + "|x", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(5, 3, 0);
        t.feed(c.input);
        EXPECT_EQ(screenText(t), c.screen);
        EXPECT_EQ(t.cursor().row, c.cursorRow);
        EXPECT_EQ(t.cursor().column, c.cursorColumn);
        EXPECT_EQ(row(t, 0).isWrapped(), c.firstRowWrapped);
    }
    Terminal t(5, 3, 0);
    t.feed(std::string("abcd") + kWide);
    EXPECT_TRUE(row(t, 0).cell(4).isEmpty()); // the skipped cell stays empty
    EXPECT_EQ(row(t, 0).usedLength(), 4);
}

TEST(Cells, OverwritingHalfAWideCharacterErasesTheOtherHalf)
{
    struct Case {
        const char* name;
        std::string input;
        std::string screen;
    } cases[] = {
        {"over the left half", std::string(kWide) + "\x1b[1GX", "X"},
        {"over the placeholder", std::string(kWide) + "\x1b[2GX", " X"},
        {"ICH splits the pair", std::string("a") + kWide + "\x1b[3G\x1b[@", "a"},
        {"DCH from the placeholder", std::string("a") + kWide + "b\x1b[3G\x1b[P", "a b"},
        {"ECH over the placeholder", std::string(kWide) + "b\x1b[2G\x1b[X", "  b"},
        {"erase to the end from the placeholder", std::string("a") + kWide + "\x1b[3G\x1b[K", "a"},
        {"a run of wide characters one cell over others",
            std::string(kWide) + kWide + kWide + "\x1b[2G" + kWide + kWide,
            std::string(" ") + kWide + kWide},
        {"a run of accented letters from a placeholder", std::string(kWide) + "\x1b[2G\u00e9\u00e9",
            " \u00e9\u00e9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(6, 2, 0);
        t.feed(c.input);
        EXPECT_EQ(screenText(t), c.screen);
        LineView line = row(t, 0);
        for (int col = 0; col < 6; ++col) {
            // No orphan halves are ever left behind.
            if (line.cell(col).isWide()) {
                EXPECT_TRUE(line.cell(col + 1).isPlaceholder());
            }
            if (line.cell(col).isPlaceholder()) {
                EXPECT_TRUE(col > 0 && line.cell(col - 1).isWide());
            }
        }
    }
}

TEST(Cells, EmojiAndReplacementWidths)
{
    Terminal t(10, 2, 0);
    t.feed("\xf0\x9f\x98\x80|\xef\xbf\xbd|");
    LineView line = row(t, 0);
    EXPECT_TRUE(line.cell(0).isWide());
    EXPECT_EQ(line.cell(2).codepoint(), U'|');
    EXPECT_EQ(line.cell(3).codepoint(), 0xFFFDu);
    EXPECT_FALSE(line.cell(3).isWide());
}

// Runs of cells are written in 16-byte pieces that overlap; every length across the piece
// boundaries must write exactly its cells, with the guard cells on both sides untouched.
TEST(Cells, RunsWriteExactlyTheirCells)
{
    const Style style{Color::indexed(2), Color::rgb({1, 2, 3}), Bold | Underline, true};
    const Cell guard = Cell::make('#', Style{});
    const Cell base = Cell::make(0, style);
    const std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (size_t count = 0; count <= text.size(); ++count) {
        SCOPED_TRACE(count);
        std::vector<Cell> filled(count + 2, guard), copied(count + 2, guard),
            cleared(count + 2, guard);
        fillAscii(filled.data() + 1, std::string_view(text).substr(0, count), base);
        copyCells(copied.data() + 1, filled.data() + 1, count);
        clearCells(cleared.data() + 1, count);
        for (size_t i = 0; i < count + 2; ++i) {
            const bool inside = i >= 1 && i <= count;
            const Cell expected = inside ? Cell::make(uint8_t(text[i - 1]), style) : guard;
            EXPECT_EQ(filled[i], expected) << "fill, cell " << i;
            EXPECT_EQ(copied[i], expected) << "copy, cell " << i;
            EXPECT_EQ(cleared[i], inside ? Cell() : guard) << "clear, cell " << i;
        }
    }
}

} // namespace
} // namespace term
