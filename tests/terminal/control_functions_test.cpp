#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::screenLines;
using testing::screenText;

struct ScreenCase {
    const char* name;
    const char* input;
    const char* screen; // rows joined by '|', trailing empty rows dropped
    int cursorRow;
    int cursorColumn;
};

// Feeds each case into a fresh 10×4 terminal and checks the screen text and the cursor.
void runCases(std::initializer_list<ScreenCase> cases, int columns = 10, int rows = 4)
{
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(columns, rows, 100);
        t.feed(c.input);
        EXPECT_EQ(screenText(t), c.screen);
        EXPECT_EQ(t.cursor().row, c.cursorRow);
        EXPECT_EQ(t.cursor().column, c.cursorColumn);
    }
}

TEST(ControlFunctions, C0Controls)
{
    runCases({
        {"plain text", "hello", "hello", 0, 5},
        {"CR LF", "ab\r\ncd", "ab|cd", 1, 2},
        {"LF keeps the column", "ab\ncd", "ab|  cd", 1, 4},
        {"VT and FF act as LF", "a\vb\fc", "a| b|  c", 2, 3},
        {"backspace then overwrite", "abc\bX", "abX", 0, 3},
        {"backspace stops at column 0", "\b\bA", "A", 0, 1},
        {"tab to the next stop", "a\tb", "a       b", 0, 9},
        {"tab stops at the last column", "\t\t\tx", "         x", 0, 9},
        {"other C0 and DEL are ignored",
            "a\x01\x7f"
            "b",
            "ab", 0, 2},
        {"LNM: LF also returns", "\x1b[20hab\ncd", "ab|cd", 1, 2},
        {"SO selects G1 line drawing", "\x1b)0\x0eq\x0fq", "\u2500q", 0, 2},
        {"G0 line drawing", "\x1b(0lqk\x1b(Bx", "\u250c\u2500\u2510x", 0, 4},
        {"British pound", "\x1b(A#", "\u00a3", 0, 1},
        {"SS2 shifts one character", "\x1b*0\x1bNqq", "\u2500q", 0, 2},
        {"LS3 locks G3 until SI", "\x1b+0\x1boqq\x0fq", "\u2500\u2500q", 0, 3},
        {"SO with a G1 of Latin-1", "\x1b-A\x0ei\x0fi", "\u00e9i", 0, 2},
        {"LS1R locks G1 into GR", "\x1b)0\x1b~\u00f1", "\u2500", 0, 1},
        {"LS2R with Latin-1 in G2", "\x1b.A\x1b}\u00e9", "\u00e9", 0, 1},
        {"LS3R locks G3 into GR", "\x1b+0\x1b|\u00f1x", "\u2500x", 0, 2},
        {"without a locking shift GR prints as itself", "\x1b*0\u00f1", "\u00f1", 0, 1},
        {"SS2 with Latin-1 in G2", "\x1b.A\x1bNii", "\u00e9i", 0, 2},
        {"SS3 with line drawing in G3", "\x1b+0\x1bOqq", "\u2500q", 0, 2},
    });
}

TEST(ControlFunctions, CursorMovement)
{
    runCases(
        {
            {"CUP is 1-based", "\x1b[2;3HX", "|  X", 1, 3},
            {"CUP defaults to home", "abc\x1b[HX", "Xbc", 0, 1},
            {"CUP clamps", "\x1b[99;99H", "", 3, 19},
            {"CUU/CUD/CUF/CUB", "\x1b[3;5H\x1b[A\x1b[2C\x1b[B\x1b[3DX", "||   X", 2, 4},
            {"CUF stops at the edge", "\x1b[99CX", "                   X", 0, 19},
            {"CNL and CPL return", "ab\x1b[2Ec\x1b[Fd", "ab|d|c", 1, 1},
            {"CHA and HPA", "abc\x1b[2GX\x1b[5`Y", "aXc Y", 0, 5},
            {"VPA keeps the column", "ab\x1b[3dX", "ab||  X", 2, 3},
            {"HPR and VPR", "\x1b[2a\x1b[2eX", "||  X", 2, 3},
            {"IND at the bottom scrolls",
                "a\x1b[4;1Hb\x1b"
                "Dc",
                "||b| c", 3, 2},
            {"NEL",
                "ab\x1b"
                "Ec",
                "ab|c", 1, 1},
            {"RI at the top scrolls down", "a\x1bMb", " b|a", 0, 2},
            {"DECSC/DECRC",
                "ab\x1b"
                "7\x1b[3;3Hx\x1b"
                "8c",
                "abc||  x", 0, 3},
            {"SCOSC/SCORC", "ab\x1b[s\x1b[3;3Hx\x1b[uc", "abc||  x", 0, 3},
            {"CBT", "\x1b[20G\x1b[ZX", "                X", 0, 17},
            {"CHT", "\x1b[2IX", "                X", 0, 17},
        },
        20, 4);
}

TEST(ControlFunctions, PendingWrap)
{
    runCases({
        {"last column sets pending wrap", "0123456789", "0123456789", 0, 9},
        {"next character wraps", "0123456789X", "0123456789|X", 1, 1},
        {"CR cancels the wrap", "0123456789\rX", "X123456789", 0, 1},
        {"BS from pending wrap", "0123456789\bX", "01234567X9", 0, 9},
        {"cursor move cancels the wrap", "0123456789\x1b[DX", "01234567X9", 0, 9},
        {"DECAWM off overwrites the last column", "\x1b[?7l0123456789XY", "012345678Y", 0, 9},
        {"wrap at the bottom scrolls", "\x1b[4;1H0123456789X", "||0123456789|X", 3, 1},
        {"reverse wrap goes to the line above", "\x1b[?45h0123456789ab\b\b\bX", "012345678X|ab", 0,
            9},
        {"without reverse wrap BS stops", "0123456789ab\b\b\bX", "0123456789|Xb", 1, 1},
    });
}

TEST(ControlFunctions, BackspaceAndReverseWrap)
{
    runCases({
        {"BS at the left edge stays without reverse wrap", "\x1b[2;1H\bX", "|X", 1, 1},
        {"reverse wrap: BS from column 1 to the end of the line above", "\x1b[?45h\x1b[2;1H\bX",
            "         X", 0, 9},
        {"reverse wrap from the top row goes to the bottom one", "\x1b[?45h\bX", "|||         X", 3,
            9},
        {"reverse wrap needs auto-wrap", "\x1b[?45h\x1b[?7l\x1b[2;1H\bX", "|X", 1, 1},
        {"reverse wrap: a pending wrap takes the step", "\x1b[?45h0123456789\bX", "012345678X", 0,
            9},
        {"reverse wrap within the margins", "\x1b[?45h\x1b[?69h\x1b[3;8s\x1b[2;3H\x1b[2DX",
            "      X", 0, 7},
        {"CUB stops at the left margin", "\x1b[?69h\x1b[3;8s\x1b[1;5H\x1b[9DX", "  X", 0, 3},
        {"CUB left of the margin goes to column 1", "\x1b[?69h\x1b[3;8s\x1b[1;2H\x1b[5DX", "X", 0,
            1},
        {"DECSTR resets reverse wrap", "\x1b[?45h\x1b[!p\x1b[2;1H\bX", "|X", 1, 1},
    });
}

TEST(ControlFunctions, TabsAtTheMargins)
{
    runCases({
        {"a tab at the right margin keeps the wrap pending", "0123456789\tX", "0123456789|X", 1, 1},
        {"HT with a huge count stops at the last column", "\x1b[65535IX", "         X", 0, 9},
        {"CHT stops at the right margin", "\x1b[?69h\x1b[1;6s\x1b[1;2H\x1b[100IX", "     X", 0, 5},
        {"CBT ignores the left margin outside origin mode", "\x1b[?69h\x1b[3;8s\x1b[1;7H\x1b[5ZX",
            "X", 0, 1},
        {"CBT stops at the left margin in origin mode",
            "\x1b[?69h\x1b[3;8s\x1b[?6h\x1b[1;5H\x1b[5ZX", "  X", 0, 3},
    });
}

TEST(ControlFunctions, RepeatAndSoftReset)
{
    runCases({
        {"REP after a control repeats nothing", "a\r\x1b[3b", "a", 0, 0},
        {"REP after SGR repeats nothing", "a\x1b[1m\x1b[3b", "a", 0, 1},
        {"REP repeats once per sequence", "ab\x1b[2b\x1b[2b", "abbb", 0, 4},
        {"an overlong REP fills to the end of the screen", "\x1b[4;8Hx\x1b[100b", "|||       xxx",
            3, 9},
        {"DECSTR resets insert mode and keeps the screen", "ab\x1b[4h\x1b[!p\x1b[1;1HX", "Xb", 0,
            1},
        {"DECSTR turns auto-wrap back on", "\x1b[?7l\x1b[!p0123456789X", "0123456789|X", 1, 1},
        {"no DECSLRM below level 4", "\x1b[63;1\"p\x1b[?69h\x1b[2;4s0123", "0123", 0, 4},
    });
}

TEST(ControlFunctions, EraseAndEdit)
{
    runCases({
        {"EL to end", "abcdef\x1b[4G\x1b[K", "abc", 0, 3},
        {"EL to start", "abcdef\x1b[4G\x1b[1K", "    ef", 0, 3},
        {"EL all", "abcdef\x1b[2K", "", 0, 6},
        {"ED to end", "ab\r\ncd\r\nef\x1b[2;2H\x1b[J", "ab|c", 1, 1},
        {"ED to start", "ab\r\ncd\r\nef\x1b[2;1H\x1b[1J", "| d|ef", 1, 0},
        {"ED all keeps the cursor", "ab\r\ncd\x1b[2J", "", 1, 2},
        {"ECH", "abcdef\x1b[2G\x1b[3X", "a   ef", 0, 1},
        {"ICH", "abcdef\x1b[2G\x1b[2@", "a  bcdef", 0, 1},
        {"ICH pushes off the margin", "0123456789\x1b[1G\x1b[3@", "   0123456", 0, 0},
        {"DCH", "abcdef\x1b[2G\x1b[2P", "adef", 0, 1},
        {"IRM inserts", "abc\x1b[2G\x1b[4hXY", "aXYbc", 0, 3},
        {"IL", "a\r\nb\r\nc\x1b[2;3H\x1b[L", "a||b|c", 1, 0},
        {"DL", "a\r\nb\r\nc\x1b[1;1H\x1b[2M", "c", 0, 0},
        {"SU", "a\r\nb\r\nc\x1b[S", "b|c", 2, 1},
        {"SD", "a\r\nb\x1b[2T", "||a|b", 1, 1},
        {"CSI > T is not SD", "a\x1b[>1T", "a", 0, 1},
        {"SD with many parameters is not SD", "a\x1b[1;1;1;1;1T", "a", 0, 1},
        {"REP repeats the last character", "ab\x1b[3b", "abbbb", 0, 5},
        {"REP wraps", "x\x1b[12b", "xxxxxxxxxx|xxx", 1, 3},
        {"DECALN", "ab\x1b#8", "EEEEEEEEEE|EEEEEEEEEE|EEEEEEEEEE|EEEEEEEEEE", 0, 0},
        {"DECSED spares protected cells", "\x1b[1\"qab\x1b[0\"qcd\x1b[?2J", "ab", 0, 4},
        {"ED erases protected cells", "\x1b[1\"qab\x1b[2J", "", 0, 2},
        {"DECSEL", "\x1b[1\"qa\x1b[0\"qbc\x1b[?2K", "a", 0, 3},
    });
}

TEST(ControlFunctions, ProtectedAreas)
{
    runCases({
        {"ISO protection survives ED", "\x1bVab\x1bWcd\x1b[2J", "ab", 0, 4},
        {"ISO protection survives EL", "\x1bVab\x1bWcd\x1b[1G\x1b[K", "ab", 0, 0},
        {"ISO protection survives ECH", "\x1bVab\x1bWcd\x1b[1G\x1b[4X", "ab", 0, 0},
        {"selective erase ignores ISO protection", "\x1bVab\x1bWcd\x1b[?2J", "", 0, 4},
        {"DECSERA spares DECSCA protection", "\x1b[1\"qab\x1b[0\"qcd\x1b[1;1;1;10${", "ab", 0, 4},
        {"DECERA ignores DECSCA protection", "\x1b[1\"qab\x1b[0\"qcd\x1b[1;1;1;3$z", "   d", 0, 4},
        {"DECSTR ends the protection", "\x1bVab\x1b[!p\x1b[2J", "", 0, 2},
    });
}

TEST(ControlFunctions, RectangularAreas)
{
    runCases({
        {"DECFRA", "\x1b[88;2;2;3;4$x", "| XXX| XXX", 0, 0},
        {"DECFRA takes graphic characters only", "\x1b[7;1;1;2;2$x", "", 0, 0},
        {"DECCRA", "ab\r\ncd\x1b[1;1;2;2;1;3;5$v", "ab|cd|    ab|    cd", 1, 2},
        {"DECCRA onto itself", "abc\x1b[1;1;1;3;1;1;2$v", "aabc", 0, 3},
        {"DECCRA clipped at the edge", "ab\x1b[1;1;1;2;1;1;10$v", "ab       a", 0, 2},
        {"DECERA", "abcd\r\nefgh\x1b[1;2;2;3$z", "a  d|e  h", 1, 4},
        {"DECERA relative to the margins in origin mode",
            "abcd\x1b[?69h\x1b[2;4s\x1b[?6h\x1b[1;1;1;2$z", "a  d", 0, 1},
        {"an empty rectangle does nothing", "abcd\x1b[1;3;1;2$z", "abcd", 0, 4},
        {"SL", "abcdef\x1b[2 @", "cdef", 0, 6},
        {"SR", "abcdef\x1b[2 A", "  abcdef", 0, 6},
        {"SL within the margins", "0123456789\x1b[?69h\x1b[3;6s\x1b[ @", "01345 6789", 0, 0},
        {"DECIC in every row of the region", "ab\r\ncd\x1b[1;2H\x1b['}", "a b|c d", 0, 1},
        {"DECDC", "abcdef\r\nghijkl\x1b[1;2H\x1b[2'~", "adef|gjkl", 0, 1},
        {"DECBI at the left margin scrolls right",
            "abc\r\x1b"
            "6",
            " abc", 0, 0},
        {"DECBI moves left",
            "abc\x1b"
            "6X",
            "abX", 0, 3},
        {"DECFI at the right margin scrolls left",
            "0123456789\x1b"
            "9",
            "123456789", 0, 9},
        {"DECFI moves right",
            "ab\x1b[1;1H\x1b"
            "9X",
            "aX", 0, 2},
    });
}

TEST(ControlFunctions, RectangularAttributeChanges)
{
    // Each row as '.' and 'b' for cells without and with bold.
    auto boldRows = [](const Terminal& t) {
        std::string rows;
        for (int r = 0; r < 2; ++r) {
            LineView line = *t.line(t.screenTopLine() + r);
            for (int c = 0; c < 10; ++c)
                rows += line.cell(c).has(Bold) ? 'b' : '.';
            rows += r == 0 ? "|" : "";
        }
        return rows;
    };
    struct Case {
        const char* name;
        const char* input;
        const char* bold;
    } cases[] = {
        {"DECCARA takes the text from cell to cell", "\x1b#8\x1b[1;9;2;2;1$r",
            "........bb|bb........"},
        {"DECCARA after DECSACE 2 takes a rectangle", "\x1b#8\x1b[2*x\x1b[1;2;2;3;1$r",
            ".bb.......|.bb......."},
        {"DECCARA 0 clears", "\x1b[1mEEEE\x1b[1;1;1;2;0$r", "..bb......|.........."},
        {"DECCARA 22 clears bold", "\x1b[1mEEEE\x1b[1;1;1;2;22$r", "..bb......|.........."},
        {"DECRARA reverses", "\x1b[1mEE\x1b[mEE\x1b[1;1;1;4;1$t", "..bb......|.........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 4, 0);
        t.feed(c.input);
        EXPECT_EQ(boldRows(t), c.bold);
    }
}

TEST(ControlFunctions, ScrollRegionsAndMargins)
{
    runCases({
        {"DECSTBM homes the cursor", "ab\x1b[2;3r", "ab", 0, 0},
        {"LF scrolls only the region", "1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[3;1H\nX", "1|3|X|4", 2, 1},
        {"RI scrolls the region down", "1\r\n2\r\n3\r\n4\x1b[2;3r\x1b[2;1H\x1bMX", "1|X|2|4", 1, 1},
        {"invalid region is ignored", "\x1b[3;2r\x1b[4;1H\nX", "|||X", 3, 1},
        {"origin mode is relative", "\x1b[2;3r\x1b[?6h\x1b[1;1HX\x1b[9;1HY", "|X|Y", 2, 1},
        {"CUD stops at the bottom margin", "\x1b[1;2r\x1b[9BX", "|X", 1, 1},
        {"IL inside the region", "1\r\n2\r\n3\r\n4\x1b[1;3r\x1b[2;1H\x1b[L", "1||2|4", 1, 0},
        {"DECSLRM needs DECLRMM", "\x1b[2;4s0123", "0123", 0, 4},
        {"text wraps at the right margin", "\x1b[?69h\x1b[3;6s\x1b[1;3Habcdefg", "  abcd|  efg", 1,
            5},
        {"DCH inside margins", "\x1b[?69h0123456789\x1b[3;6s\x1b[1;4H\x1b[P", "01245 6789", 0, 3},
        {"ICH inside margins", "\x1b[?69h0123456789\x1b[3;6s\x1b[1;4H\x1b[@", "012 346789", 0, 3},
        {"scrolling within margins", "\x1b[?69habcd\r\nefgh\x1b[2;3s\x1b[1;2r\x1b[2;2H\n",
            "afgd|e  h", 1, 1},
        {"CR goes to the left margin", "\x1b[?69h\x1b[3;6s\x1b[1;5Hx\rY", "  Y x", 0, 3},
        {"DECLRMM off resets the margins", "\x1b[?69h\x1b[3;6s\x1b[?69l\x1b[1;8Habcd",
            "       abc|d", 1, 1},
    });
}

TEST(ControlFunctions, TabStops)
{
    runCases(
        {
            {"HTS sets a stop", "\x1b[3G\x1bH\rX\tY", "X Y", 0, 3},
            {"TBC 0 clears one stop", "\x1b[9G\x1b[g\r\tX", "                X", 0, 17},
            {"TBC 3 clears all", "\x1b[3g\tX", "                         X", 0, 25},
        },
        26, 2);
}

TEST(ControlFunctions, TabStopsSurviveAResize)
{
    Terminal t(20, 2, 0);
    t.feed("\x1b[3g\x1b[4G\x1bH\r"); // one stop, at column 3
    t.resize(30, 2);
    t.feed("\tA\tB");
    // The program's stop is kept; the new columns get the default stops (24).
    EXPECT_EQ(screenLines(t)[0], "   A                    B");
}

TEST(ControlFunctions, AlternateScreen)
{
    struct Case {
        const char* name;
        const char* input;
        const char* screen;
    } cases[] = {
        {"1049 shows a clear screen", "main\x1b[?1049halt", "    alt"},
        {"1049 restores the main screen and cursor", "main\x1b[?1049h\x1b[3;3Halt\x1b[?1049lX",
            "mainX"},
        {"47 keeps the alternate contents", "\x1b[?47hA\x1b[?47l\x1b[?47h", "A"},
        {"1047 clears on leaving", "\x1b[?1047hA\x1b[?1047l\x1b[?1047h", ""},
        {"no scrollback from the alternate screen", "\x1b[?1049h1\r\n2\r\n3\r\n4\r\n5", "2|3|4|5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 4, 100);
        t.feed(c.input);
        EXPECT_EQ(screenText(t), c.screen);
    }
    Terminal t(10, 4, 100);
    t.feed("\x1b[?1049h1\r\n2\r\n3\r\n4\r\n5\r\n6");
    EXPECT_TRUE(t.modes().alternateScreen);
    EXPECT_EQ(t.linesAboveScreen(), 0);
}

TEST(ControlFunctions, Resets)
{
    Terminal t(10, 4, 100);
    t.feed("ab\x1b[2;3r\x1b[?6h\x1b[4h\x1b[1;31m\x1b(0\x1b[?25l\x1b[?1h");
    t.feed("\x1b[!p");
    EXPECT_FALSE(t.modes().originMode);
    EXPECT_FALSE(t.modes().insert);
    EXPECT_FALSE(t.modes().applicationCursorKeys);
    EXPECT_TRUE(t.cursor().visible);
    t.feed("\x1b[4;1Hq\n"); // margins gone: LF at row 4 scrolls the whole screen
    EXPECT_EQ(screenText(t), "||q");
    Cell q = t.line(t.screenTopLine() + 2)->cell(0);
    EXPECT_EQ(q.codepoint(), U'q'); // ASCII again, not line drawing
    EXPECT_EQ(q.attributes(), 0); // SGR reset
    EXPECT_EQ(q.foreground(), Color());

    t.feed("\x1b[?1049h\x1b[?2004hxyz\x1b"
           "c");
    EXPECT_EQ(screenText(t), "");
    EXPECT_FALSE(t.modes().alternateScreen);
    EXPECT_FALSE(t.modes().bracketedPaste);
    EXPECT_EQ(t.cursor().row, 0);
}

TEST(ControlFunctions, SgrAttributesAndColours)
{
    struct Case {
        const char* name;
        const char* sgr;
        uint8_t attributes;
        Color foreground;
        Color background;
    } cases[] = {
        {"bold italic underline", "1;3;4", Bold | Italic | Underline, Color(), Color()},
        {"dim blink inverse invisible strike", "2;5;7;8;9",
            Dim | Blink | Inverse | Invisible | Strike, Color(), Color()},
        {"22 clears bold and dim", "1;2;22", 0, Color(), Color()},
        {"reset in the middle", "1;31;0;4", Underline, Color(), Color()},
        {"ANSI and bright colours", "31;102", 0, Color::indexed(1), Color::indexed(10)},
        {"256 colours", "38;5;196;48;5;21", 0, Color::indexed(196), Color::indexed(21)},
        {"truecolour", "38;2;1;2;3", 0, Color::rgb({1, 2, 3}), Color()},
        {"colon truecolour with colour space", "38:2::10:20:30", 0, Color::rgb({10, 20, 30}),
            Color()},
        {"colon truecolour without colour space", "48:2:10:20:30", 0, Color(),
            Color::rgb({10, 20, 30})},
        {"colon 256", "38:5:99", 0, Color::indexed(99), Color()},
        {"underline style 4:3 and 4:0", "4:3;1;4:0", Bold, Color(), Color()},
        {"default colours", "31;41;39;49", 0, Color(), Color()},
        {"out-of-range colour ignored", "38;5;300;1", Bold, Color(), Color()},
        {"truncated truecolour", "38;2;1", 0, Color(), Color()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 2, 0);
        t.feed(std::string("\x1b[") + c.sgr + "mX");
        Cell x = t.line(t.screenTopLine())->cell(0);
        EXPECT_EQ(x.attributes(), c.attributes);
        EXPECT_EQ(x.foreground(), c.foreground);
        EXPECT_EQ(x.background(), c.background);
    }
}

TEST(ControlFunctions, EraseUsesTheBackgroundColour)
{
    Terminal t(6, 2, 0);
    t.feed("abc\x1b[44m\x1b[2G\x1b[K");
    auto line = t.line(t.screenTopLine());
    EXPECT_EQ(line->cell(0).codepoint(), U'a');
    for (int c = 1; c < 6; ++c) {
        EXPECT_TRUE(line->cell(c).isEmpty());
        EXPECT_EQ(line->cell(c).background(), Color::indexed(4));
    }
    EXPECT_EQ(line->usedLength(), 1); // erased cells are empty whatever their colour
}

} // namespace
} // namespace term
