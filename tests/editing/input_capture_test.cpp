#include "editing/absolute_cell_index.h"
#include "editing/input_capture.h"
#include "editing/input_characters.h"
#include "editing/input_extent.h"
#include "editing/input_selection.h"

#include "terminal/terminal.h"

#include <gtest/gtest.h>

namespace {

/// A real emulator fed with what a shell would write, read the way the view reads it.
struct ScreenFixture : ::testing::Test {
    // The tests count on the 20 columns: after the prompt "$ " there is room for 18 characters
    // before the input wraps.
    term::Terminal terminal{20, 4, 100};
    /// The view's top line when it is scrolled back; at the bottom otherwise.
    std::optional<int64_t> scrolledTo;

    TerminalReadout readout() const
    {
        return TerminalReadout{terminal.columns(), terminal.rows(), terminal.cursorPosition(),
            scrolledTo.value_or(terminal.screenTopLine()),
            [this](int64_t line) { return terminal.line(line); }};
    }
    int64_t index(int64_t line, int column) const
    {
        return absoluteCellIndex(term::AbsPos{line, column}, terminal.columns());
    }
    InputExtent extent(std::optional<int64_t> mark,
        const std::optional<RightPrompt>& rightPrompt = std::nullopt,
        std::optional<int64_t> lowestLine = std::nullopt) const
    {
        return currentInputExtent(readout(), mark, rightPrompt, lowestLine);
    }
    std::optional<InputSnapshot> capture(std::optional<int64_t> mark,
        const std::optional<RightPrompt>& rightPrompt = std::nullopt,
        std::optional<int64_t> lowestLine = std::nullopt) const
    {
        return captureInputSnapshot(readout(), extent(mark, rightPrompt, lowestLine));
    }
};

TEST_F(ScreenFixture, CapturesTheInputFromItsMarkedStartToTheEndOfTheText)
{
    terminal.feed("$ echo hi\x1b[3D");
    const std::optional<InputSnapshot> snapshot = capture(index(0, 2));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->text, "echo hi");
    EXPECT_EQ(snapshot->cellLength, 7);
    // The cursor goes from column 9 back to column 6, and the input starts at column 2, which
    // leaves an offset of 4.
    EXPECT_EQ(snapshot->cursorCellOffset, 4);
    EXPECT_EQ(snapshot->characterLength, 7);
    EXPECT_EQ(snapshot->cursorCharacterOffset, 4);
}

TEST_F(ScreenFixture, WithoutAMarkTheWholeCursorLineCountsPromptIncluded)
{
    terminal.feed("out\r\n$ ls");
    const std::optional<InputSnapshot> snapshot = capture(std::nullopt);
    ASSERT_TRUE(snapshot);
    // The numbers are a length and a cursor offset, given once in cells and once in characters.
    // They are equal here because each character takes one cell.
    EXPECT_EQ(*snapshot, (InputSnapshot{"$ ls", 4, 4, 4, 4}));
    EXPECT_EQ(inputStartIndex(readout(), std::nullopt), index(1, 0));
    // The cursor is in column 4, so a mark in column 9 is pulled back to it.
    EXPECT_EQ(inputStartIndex(readout(), index(1, 9)), index(1, 4)) << "never after the cursor";
}

TEST_F(ScreenFixture, WideCharactersAreTwoCellsButOneCharacter)
{
    terminal.feed("$ a\u4e2db\x1b[D");
    const std::optional<InputSnapshot> snapshot = capture(index(0, 2));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->text, QString::fromUtf8("a\u4e2db"));
    EXPECT_EQ(snapshot->cellLength, 4);
    // The cursor is on "b" in column 5. Before it lie "a" and the two cells of the wide character,
    // which makes three cells but two characters.
    EXPECT_EQ(snapshot->cursorCellOffset, 3);
    EXPECT_EQ(snapshot->characterLength, 3);
    EXPECT_EQ(snapshot->cursorCharacterOffset, 2);
}

TEST_F(ScreenFixture, ACombiningMarkBelongsToItsCharacter)
{
    // The accent is a code point of its own but shares the cell of the "e", so three code points
    // give two cells and two characters.
    terminal.feed("e\u0301x");
    const std::optional<InputSnapshot> snapshot = capture(index(0, 0));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->text, QString::fromUtf8("e\u0301x"));
    EXPECT_EQ(snapshot->cellLength, 2);
    EXPECT_EQ(snapshot->characterLength, 2);
}

TEST_F(ScreenFixture, GapsReadAsSpacesAndTrailingEmptyCellsAreNotInput)
{
    // Columns 2 and 3 are skipped and never written, but they read as spaces because "c" follows.
    // The cursor ends in column 8 with nothing under it, so its offset is cut back to 5.
    terminal.feed("ab\x1b[2Cc\x1b[3C");
    const std::optional<InputSnapshot> snapshot = capture(index(0, 0));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->text, "ab  c");
    EXPECT_EQ(snapshot->cellLength, 5);
    EXPECT_EQ(snapshot->cursorCellOffset, 5) << "a cursor past the text stands at its end";
    EXPECT_EQ(snapshot->characterLength, 5);
}

TEST_F(ScreenFixture, SpacesAfterTheCursorAtTheEndOfItsLineAreNotText)
{
    // zsh erases two deleted characters by writing spaces over them.
    terminal.feed("$ echo abcdef\b\b  \b\b");
    std::optional<InputSnapshot> snapshot = capture(index(0, 2));
    ASSERT_TRUE(snapshot);
    // The cursor is back in column 11, just after "d", and the blanks in columns 11 and 12 do not
    // count: 11 less the prompt's 2 gives 9.
    EXPECT_EQ(*snapshot, (InputSnapshot{"echo abcd", 9, 9, 9, 9}));
    // Moving over blanks that are not text takes no steps, so a click there must not send cursor
    // keys.
    EXPECT_EQ(characterStepsBetween(readout(), terminal.cursorPosition(), {0, 13}), 0);

    // The cursor is now on "b" in column 8, and the blanks at the end are dropped even with text
    // between them and the cursor.
    terminal.feed("\b\b\b");
    snapshot = capture(index(0, 2));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->text, "echo abcd") << "spaces before the cursor are typed ones";
    EXPECT_EQ(snapshot->cursorCharacterOffset, 6);

    // The blank after "echo" lies before the cursor, so it was typed and has to be kept.
    terminal.feed("\r\n$ echo ");
    EXPECT_EQ(capture(index(1, 2))->text, "echo ");
}

TEST_F(ScreenFixture, AWrappedInputIsCapturedOverAllItsRows)
{
    terminal.feed("$ 0123456789abcdefghijk");
    std::optional<InputSnapshot> snapshot = capture(index(0, 2));
    ASSERT_TRUE(snapshot);
    // Of the 21 characters, 18 fit on the first row and 3 wrap. The length and the offset count on
    // through the wrap.
    EXPECT_EQ(*snapshot, (InputSnapshot{"0123456789abcdefghijk", 21, 21, 21, 21}));

    terminal.feed("\x1b[A\r\x1b[4C"); // the cursor on the first row, after "01"
    snapshot = capture(index(0, 2));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot, (InputSnapshot{"0123456789abcdefghijk", 21, 2, 21, 2}));

    // A wide character that does not fit at the margin leaves its row's last cell empty.
    terminal.feed("\x1b[B\r\n$ 0123456789abcdefg\u4e2dx");
    // The cursor is on the second row of the input, so the prompt is one line up.
    snapshot = capture(index(terminal.cursorPosition().line - 1, 2));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->text, QString::fromUtf8("0123456789abcdefg\u4e2dx"));
    // The 17 characters before the margin plus the wide one and "x" make 19; the empty cell at the
    // margin adds neither a space nor a character.
    EXPECT_EQ(snapshot->characterLength, 19);
}

TEST_F(ScreenFixture, ARightPromptMovedLeftByDeletedCharactersIsNotInput)
{
    // A bash prompt that draws one in green; bash deletes inside the input with DCH, which
    // moves the right prompt it does not know of to the left.
    terminal.feed("$ \x1b[14C\x1b[32m[m]\x1b[0m\x1b[3G");
    const std::optional<RightPrompt> rightPrompt = rightPromptAfter(readout(), {0, 2});
    ASSERT_TRUE(rightPrompt);
    ASSERT_EQ(rightPrompt->column, 16);
    terminal.feed("echo one\x1b[3G\x1b[4P");
    EXPECT_EQ(capture(index(0, 2), rightPrompt)->text, " one");
    EXPECT_EQ(rightPromptCut(readout(), {0, 2}, *rightPrompt), (term::AbsPos{0, 6}));

    // Typed text that only reads as the right prompt stays input.
    terminal.feed("\r\n$ x [m]");
    EXPECT_EQ(capture(index(1, 2), rightPrompt)->text, "x [m]") << "another style";
    EXPECT_EQ(rightPromptCut(readout(), {1, 2}, *rightPrompt), std::nullopt);
    terminal.feed("\r\n$ x\x1b[32m[m]\x1b[0m");
    EXPECT_EQ(capture(index(2, 2), rightPrompt)->text, "x[m]") << "no blank in front";
}

TEST_F(ScreenFixture, ARightPromptAndASuggestionAreNotInput)
{
    // zsh's RPROMPT at the right of the input's row, drawn before anything was typed.
    terminal.feed("$ \x1b[12C[main]\x1b[18G");
    terminal.feed("\x1b[3G");
    const std::optional<RightPrompt> rightPrompt = rightPromptAfter(readout(), {0, 2});
    ASSERT_TRUE(rightPrompt);
    ASSERT_EQ(rightPrompt->column, 14);
    ASSERT_EQ(rightPrompt->text, "[main]");
    EXPECT_EQ(capture(index(0, 2), rightPrompt), InputSnapshot{});
    terminal.feed("ls -l");
    EXPECT_EQ(capture(index(0, 2), rightPrompt), (InputSnapshot{"ls -l", 5, 5, 5, 5}));
    EXPECT_EQ(extent(index(0, 2), rightPrompt).end, (term::AbsPos{0, 7}));
    terminal.feed("\x1b[4D");
    EXPECT_EQ(capture(index(0, 2), rightPrompt), (InputSnapshot{"ls -l", 5, 1, 5, 1}));
    EXPECT_EQ(rightPromptAfter(readout(), {0, 2}), std::nullopt) << "typed text is no right prompt";
    // Typing over it, where the shell does not erase it: what is left of it is not input.
    terminal.feed("\x1b[4C -la /tmp/x");
    EXPECT_EQ(capture(index(0, 2), rightPrompt)->text, "ls -l -la /tmp/x");
    terminal.feed("\x1b[D");
    EXPECT_EQ(capture(index(0, 2), rightPrompt)->text, "ls -l -la /tmp/x");

    // fish's autosuggestion after the cursor, in grey; the typed text in its own colours.
    terminal.feed("\r\n$ \x1b[34mec\x1b[38;5;244mho hello\x1b[0m\x1b[8D");
    const int64_t start = index(1, 2);
    EXPECT_EQ(capture(start), (InputSnapshot{"ec", 2, 2, 2, 2}));
    terminal.feed("\x1b[38;2;85;85;85mho hello\x1b[0m\x1b[8D");
    EXPECT_EQ(capture(start)->text, "ec") << "a direct-colour grey";
    terminal.feed("\r\n$ e\x1b[2mcho\x1b[0m\x1b[3D");
    EXPECT_EQ(capture(index(2, 2))->text, "e") << "dim";
    terminal.feed("\r\n$ \x1b[38;5;244mecho\x1b[0m hi\x1b[3D");
    EXPECT_EQ(capture(index(3, 2))->text, "echo hi") << "text after the cursor in mixed colours";

    // The suggestion stays drawn while the cursor moves back into the input (fish,
    // zsh-autosuggestions in colour 8); a typed blank in front of it stays input.
    terminal.feed("\r\n$ \x1b[34mecho hel\x1b[38;5;244mlo world\x1b[0m\x1b[10D");
    EXPECT_EQ(capture(index(4, 2)), (InputSnapshot{"echo hel", 8, 6, 8, 6}));
    terminal.feed("\r\n$ git st \x1b[90mash\x1b[0m\x1b[9D");
    EXPECT_EQ(capture(index(5, 2)), (InputSnapshot{"git st ", 7, 1, 7, 1}));
    terminal.feed("\r\n$ \x1b[90mgit \x1b[0mst\x1b[4D");
    EXPECT_EQ(capture(index(6, 2))->text, "git st") << "muted text the typed text ends after";
}

TEST_F(ScreenFixture, ABufferOfSeveralLinesIsOneInput)
{
    // fish after `echo 'a` Return and `b`: the second line of its buffer is drawn with the
    // prompt's width left empty in front of it.
    terminal.feed("$ echo 'a\r\n\x1b[K\x1b[2Cb");
    const int64_t start = index(0, 2);
    EXPECT_EQ(capture(start, std::nullopt, 1), (InputSnapshot{"echo 'a\nb", 21, 21, 9, 9}));

    // The cursor up on the first line: the second stays input; the line break is one step and
    // the empty cells in front of "b" are none.
    terminal.feed("\x1b[A\r\x1b[7C");
    const InputExtent input = extent(start, std::nullopt, 1);
    EXPECT_EQ(input.lastLine, 1);
    EXPECT_EQ(input.end, (term::AbsPos{1, 3}));
    const TerminalReadout screen = readout();
    EXPECT_EQ(characterStepsBetween(screen, screen.cursor, {1, 0}), 3) << "into the empty cells";
    EXPECT_EQ(characterStepsBetween(screen, screen.cursor, {1, 3}), 4);
    EXPECT_EQ(characterStepsBetween(screen, {1, 3}, {0, 15}), -2)
        << "past the first line's end: back over \"b\" and the line break";
    EXPECT_EQ(extent(start).lastLine, 0) << "without the rows the cursor reached";

    // Below: an empty row (the buffer shrank), then a row that begins with text (a listing).
    terminal.feed("\x1b[2B\rlisting\x1b[3A\r\x1b[7C");
    EXPECT_EQ(extent(start, std::nullopt, 3).lastLine, 1);

    // A right prompt on the first row is not input while the input goes on below it.
    terminal.feed("\x1b[15G[main]\x1b[10G");
    const RightPrompt rightPrompt{14, "[main]"};
    TerminalReadout withPrompt = readout();
    withPrompt.rightPromptCut = rightPromptCut(withPrompt, {0, 2}, rightPrompt);
    EXPECT_EQ(withPrompt.rightPromptCut, (term::AbsPos{0, 9}));
    EXPECT_EQ(
        captureInputSnapshot(withPrompt, currentInputExtent(withPrompt, start, rightPrompt, 1))
            ->text,
        "echo 'a\nb");
    terminal.feed("\x1b[15GX");
    EXPECT_EQ(rightPromptCut(readout(), {0, 2}, rightPrompt), std::nullopt)
        << "no longer shown whole";
}

TEST_F(ScreenFixture, TheInputStartFollowsItsPromptWhenTheShellRedrawsItElsewhere)
{
    terminal.feed("$ ech");
    const term::AbsPos start{0, 2};
    EXPECT_EQ(relocatedInputStart(readout(), start, "$ "), std::nullopt) << "not moved";
    // A completion listing, then the prompt and the input again below it.
    terminal.feed("\r\necho  echo2\r\n$ ech");
    // The cursor's row begins with the same prompt, so the start moves to that row and keeps its
    // column after the prompt.
    EXPECT_EQ(relocatedInputStart(readout(), start, "$ "), (term::AbsPos{2, 2}));
    EXPECT_EQ(relocatedInputStart(readout(), start, "> "), std::nullopt) << "another prompt";
    // Half-way through a redraw, the cursor on a row of the listing.
    terminal.feed("\r\nmore output");
    // The cursor's row does not begin with the prompt, so no new start is reported until the
    // redraw is complete.
    EXPECT_EQ(relocatedInputStart(readout(), start, "$ "), std::nullopt);
    // A cleared screen with the prompt at its top, and an input that wraps there.
    terminal.feed("\x1b[H\x1b[2J$ 0123456789abcdefghijk");
    // Expected lines are counted from the cursor, so the test does not depend on which line number
    // the cleared screen begins with.
    const int64_t cursorLine = terminal.cursorPosition().line;
    // The old start is below the cursor, and the prompt is one row above it because the input
    // wraps. The search has to go up over the wrapped row to find it.
    EXPECT_EQ(relocatedInputStart(readout(), term::AbsPos{cursorLine + 2, 2}, "$ "),
        (term::AbsPos{cursorLine - 1, 2}));
}

TEST_F(ScreenFixture, APromptDrawnAfterOutputIsFoundRedrawnWithoutIt)
{
    // A program's output without a line break, then the prompt after it on the same row.
    terminal.feed("(gdb) echo abc\r\nabc(gdb) ech");
    const term::AbsPos start{1, 9};
    // Cleared by Ctrl+L: the line editor draws its prompt alone at the top.
    terminal.feed("\x1b[H\x1b[2J(gdb) ech");
    const int64_t cursorLine = terminal.cursorPosition().line;
    EXPECT_EQ(relocatedInputStart(readout(), start, "abc(gdb) "), (term::AbsPos{cursorLine, 6}));
    EXPECT_EQ(relocatedInputStart(readout(), start, "abc$ "), std::nullopt) << "another prompt";
    terminal.feed("\r\nmore output");
    EXPECT_EQ(relocatedInputStart(readout(), start, "abc(gdb) "), std::nullopt)
        << "half-way through a redraw";
}

TEST_F(ScreenFixture, AnInputScrolledOutOfViewIsTheEmptySnapshot)
{
    terminal.feed("$ ls\r\n\r\n\r\n\r\n\r\n$ ab");
    const int64_t mark = index(terminal.cursorPosition().line, 2);
    scrolledTo = 0;
    EXPECT_EQ(capture(mark), InputSnapshot{});
}

TEST(InputCaptureTest, ATerminalWithoutColumnsHasNoInput)
{
    // With no columns there is no snapshot at all, which callers can tell from the empty one for
    // an input out of view.
    const TerminalReadout empty{0, 0, {}, 0, [](int64_t) { return std::nullopt; }};
    EXPECT_EQ(captureInputSnapshot(empty, InputExtent{}), std::nullopt);
}

TEST_F(ScreenFixture, StepsBetweenCellsCountCharactersOnly)
{
    // "$ a中b" with the cursor after "b" at column 6; 中 takes columns 3 and 4.
    terminal.feed("$ a\u4e2db\r\nnext");
    const TerminalReadout screen = readout();
    const term::AbsPos cursor{0, 6};
    struct Case {
        const char* name;
        term::AbsPos to;
        int64_t steps;
    };
    const Case cases[] = {
        {"onto the wide character", {0, 3}, -2},
        {"onto its placeholder half: just after it", {0, 4}, -1},
        {"the start of the line", {0, 0}, -5},
        {"past the end of the text", {0, 15}, 0},
        {"itself", {0, 6}, 0},
        {"the line break and the whole next line", {1, 20}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(characterStepsBetween(screen, cursor, c.to), c.steps);
    }
    EXPECT_EQ(charactersBetween(screen, {0, 2}, {1, 2}), 6)
        << "across lines, text cells and the line break";
}

TEST_F(ScreenFixture, OnlyASelectionFromTheInputStartToTheEndOfTheInputIsInput)
{
    // Output, then an input that wraps from line 1 onto line 2, where the cursor stands after
    // "ijk"; the input starts after the prompt, at column 2 of line 1.
    terminal.feed("wordone\r\n$ 0123456789abcdefghijk");
    const auto range = [](int64_t fromLine, int fromColumn, int64_t toLine, int toColumn) {
        return term::SelectionRange{{fromLine, fromColumn}, {toLine, toColumn}};
    };
    struct Case {
        const char* name;
        term::SelectionRange selection;
        bool marked;
        bool isInput;
    };
    // A selection that starts before the input is refused even if it reaches into it, while one
    // that starts inside may run past the end of the text. Without a mark the input starts at
    // column 0 of the cursor's line, so the row above is not part of it, although the text wraps
    // from there.
    const Case cases[] = {
        {"a word of output", range(0, 0, 0, 7), true, false},
        {"output and the start of the input", range(0, 3, 1, 5), true, false},
        {"the prompt", range(1, 0, 1, 4), true, false},
        {"a word of the input", range(1, 4, 1, 8), true, true},
        {"the whole input, over the wrap", range(1, 2, 2, 3), true, true},
        {"past the end of the text", range(2, 1, 2, 20), true, true},
        {"the empty line below the input", range(3, 0, 3, 2), true, false},
        {"no mark: the cursor's line from its start", range(2, 0, 2, 3), false, true},
        {"no mark: the line before the cursor's", range(1, 4, 1, 8), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<int64_t> mark = c.marked ? std::optional(index(1, 2)) : std::nullopt;
        EXPECT_EQ(isSelectionOfCurrentInput(extent(mark), c.selection), c.isInput);
    }
    // The input's text ends at column 3, so the end is cut from 20 to 3 and the start stays.
    EXPECT_EQ(inputPartOfSelection(extent(index(1, 2)), range(2, 1, 2, 20)), range(2, 1, 2, 3))
        << "a drag past the end takes the input up to its end";

    terminal.feed("\x1b[A"); // the cursor up to the input's first line
    // The extent has to reach beyond the cursor's line to the end of the text, or the wrapped part
    // could not be edited from the first row.
    EXPECT_TRUE(isSelectionOfCurrentInput(extent(index(1, 2)), range(2, 0, 2, 3)))
        << "the lines the input wraps onto belong to it";
    EXPECT_FALSE(isSelectionOfCurrentInput(extent(index(1, 2)), range(3, 0, 3, 3)));
}

} // namespace
