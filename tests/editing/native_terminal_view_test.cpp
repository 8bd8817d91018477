// The view's own operations on a terminal fed directly (no child process): the input-start mark,
// the cursor's index and window points, select-input and the tracking of deletions.
#include "manual_timers.h"

#include "editing/absolute_cell_index.h"
#include "editing/native_terminal_view.h"
#include "editing/visible_cell.h"
#include "wait_until.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

struct ViewFixture : ::testing::Test {
    ManualTimers timers;
    NativeTerminalView view{timers.factory()};

    void SetUp() override
    {
        view.resize(400, 200);
        view.show();
        // The grid size is known only after layout. More than 20 columns keeps the short test
        // lines from wrapping, which would shift the expected indexes.
        ASSERT_TRUE(waitUntil([&] { return view.columns() > 20 && view.rows() > 5; }));
    }
    int64_t indexOf(int64_t line, int column) const
    {
        return absoluteCellIndex(term::AbsPos{line, column}, view.columns());
    }
    int64_t cursorIndex() const { return indexOf(view.cursorLine(), view.cursorPosition().column); }
};

TEST_F(ViewFixture, TheInputStartIsMarkedByTheFirstTextOfALineOnly)
{
    view.feedText("$ ");
    // None of these starts an input: no text, empty text, and texts with a line feed, a carriage
    // return or a Unicode line separator.
    for (const std::optional<QString>& ignored :
        {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("a\nb"),
            std::optional<QString>("a\rb"), std::optional<QString>(QString::fromUtf8("a\u2028"))}) {
        view.markInputStartIfNeeded(ignored);
        EXPECT_FALSE(view.currentInputStartAbsoluteIndex());
    }
    view.markInputStartIfNeeded("ab");
    // The prompt "$ " fills columns 0 and 1, so the mark lands on the cursor's cell in column 2.
    // This is why marking has to come before the text is shown.
    EXPECT_EQ(view.currentInputStartAbsoluteIndex(), indexOf(0, 2));
    view.feedText("ab");
    // The cursor is now in column 4, but the existing mark stays in column 2.
    view.markInputStartIfNeeded("cd");
    EXPECT_EQ(view.currentInputStartAbsoluteIndex(), indexOf(0, 2)) << "a mark never moves";
}

TEST_F(ViewFixture, TextWithALineBreakEndsTheInputAndItsHistory)
{
    view.feedText("$ ");
    view.insertText("ab");
    ASSERT_TRUE(view.currentInputStartAbsoluteIndex());
    ASSERT_TRUE(view.isFinalizeScheduled());
    // Return hands the line to the shell, so the mark, the pending snapshot and the settle timer
    // all go.
    view.insertText("\r");
    EXPECT_FALSE(view.currentInputStartAbsoluteIndex());
    EXPECT_FALSE(view.isFinalizeScheduled());
    EXPECT_FALSE(view.pendingBeforeSnapshot());
}

TEST_F(ViewFixture, WindowPointsNameTheCentreOfVisibleCellsOnly)
{
    view.feedText("$ abc");
    const std::optional<QPointF> point = view.windowPointForAbsoluteIndex(indexOf(0, 3));
    ASSERT_TRUE(point);
    // The point is in window coordinates; it is mapped back into the view and must hit the cell it
    // was made from.
    EXPECT_EQ(cellAtPoint(view.mapFrom(view.window(), *point), view.size(), view.cellSize(),
                  view.columns(), view.rows()),
        (VisibleCell{3, 0}));
    // Rows are numbered from 0, so line view.rows() is the first one below the visible area.
    EXPECT_FALSE(view.windowPointForAbsoluteIndex(indexOf(view.rows(), 0)));
}

TEST_F(ViewFixture, ScrollingBackChangesNeitherTheCursorIndexNorTheInput)
{
    // Enough lines to push the first ones into the scrollback, so there is something to scroll to.
    for (int i = 0; i < 40; ++i) {
        view.feedText(QString("line %1\r\n").arg(i));
    }
    view.feedText("$ ");
    view.markInputStartIfNeeded("ls");
    view.feedText("ls");
    const int64_t cursor = cursorIndex();
    EXPECT_EQ(view.currentCursorAbsoluteIndex(), cursor);
    ASSERT_TRUE(view.selectCurrentUserInput());
    EXPECT_EQ(view.selectedText(), "ls");
    // Removes this selection, so that the later check for none is not looking at an old one.
    view.clearSelection();

    // Qt counts 120 units per wheel notch; a positive value of ten notches scrolls back far enough
    // to hide the cursor's line.
    QWheelEvent up(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(),
        QPoint(0, 120 * 10), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &up);
    ASSERT_FALSE(view.isScrolledToBottom());

    // The index counts from the start of the terminal's lines, not from the top of the view, so
    // scrolling leaves it alone.
    EXPECT_EQ(view.currentCursorAbsoluteIndex(), cursor);
    EXPECT_FALSE(view.windowPointForAbsoluteIndex(cursor));
    EXPECT_FALSE(view.selectCurrentUserInput()) << "the input is out of view";
    EXPECT_FALSE(view.hasSelection());
    // The capture still returns a value here: an empty snapshot, not nullopt.
    EXPECT_EQ(view.captureInputSnapshot(), InputSnapshot{});
}

TEST_F(ViewFixture, SelectInputRunsFromTheMarkOrTheLineStartToTheCursor)
{
    view.feedText("$ ab");
    ASSERT_TRUE(view.selectCurrentUserInput());
    EXPECT_EQ(view.selectedText(), "$ ab") << "without a mark the prompt is taken in";

    view.feedText("\r\n$ ");
    // The mark is set at the cursor and no text follows, so the range between them is empty and
    // the call returns false.
    view.markInputStartIfNeeded("x");
    EXPECT_FALSE(view.selectCurrentUserInput());
    EXPECT_FALSE(view.hasSelection()) << "nothing typed: any selection is cleared";
}

TEST_F(ViewFixture, DeletingWithoutASelectionSendsNothingButTracksTheEdit)
{
    view.feedText("$ ab");
    // False tells the caller that no selection was deleted. The edit is tracked all the same, with
    // the input captured before the key can change it.
    EXPECT_FALSE(view.deleteSelectionFromShellInput());
    EXPECT_TRUE(view.isFinalizeScheduled());
    EXPECT_TRUE(view.pendingBeforeSnapshot());
}

TEST_F(ViewFixture, NothingIsDeletedWhileAFullScreenProgramHasTheScreen)
{
    // The sequence ?1049h switches to the alternate screen, which full-screen programs use.
    view.feedText("\x1b[?1049hsome text");
    view.selectRange(term::SelectionRange{
        term::AbsPos{view.cursorLine(), 0}, term::AbsPos{view.cursorLine(), 4}});
    ASSERT_TRUE(view.hasSelection());
    EXPECT_FALSE(view.deleteSelectionForDeleteKey(Qt::Key_Backspace));
    EXPECT_TRUE(view.hasSelection()) << "the key goes on to the program as usual";
}

/// A view fed as if by its shell, so that the output is followed as the shell's would be.
struct ShellFedView : NativeTerminalView {
    using NativeTerminalView::NativeTerminalView;
    void shellWrites(std::string_view bytes) { processOutput(bytes); }
};

TEST(ShellFedViewTest, ARightPromptDrawnAfterTypeaheadIsNotInput)
{
    ManualTimers timers;
    ShellFedView view{timers.factory()};
    view.resize(400, 200);
    view.show();
    // The right prompt starts in column 26 and is 8 characters long, so it needs columns up to 33
    // to stay on this line.
    ASSERT_TRUE(waitUntil([&] { return view.columns() > 34 && view.rows() > 5; }));

    view.insertText("echo early"); // typed before the shell drew its prompt
    // OSC 133;A marks the start of the prompt and 133;B its end, which is where the input begins.
    view.shellWrites("\x1b]133;A\x07$ \x1b]133;B\x07");
    // The line editor shows the typed-ahead keys, then draws its right prompt.
    view.shellWrites("echo early\x1b[26G[main *]\x1b[13G");

    const std::optional<InputSnapshot> input = view.captureInputSnapshot();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->text.toStdString(), "echo early");
}

TEST(ShellFedViewTest, SelectInputWaitsForTheEchoOfTheKeysBeforeIt)
{
    ManualTimers timers;
    ShellFedView view{timers.factory()};
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return view.columns() > 20 && view.rows() > 5; }));
    // The literal is split because the letters a and b are hex digits and would otherwise become
    // part of the \x07 escape.
    view.shellWrites("\x1b]133;A\x07$ \x1b]133;B\x07"
                     "ab");

    QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
    QCoreApplication::sendEvent(&view, &key);
    // The call returns true although nothing is selected yet: the request is accepted and carried
    // out later.
    ASSERT_TRUE(view.selectCurrentUserInput());
    EXPECT_FALSE(view.hasSelection()) << "the shell has not echoed the c yet";

    view.shellWrites("c");
    // The selection is made once the output has been quiet for this long after the echo, and then
    // includes the c.
    timers.advance(NativeTerminalView::kEchoQuietDelay);
    EXPECT_EQ(view.selectedText(), "abc");

    // A shell that never echoes holds the selection for a bounded time only.
    QCoreApplication::sendEvent(&view, &key);
    view.selectCurrentUserInput();
    // The second c never appears on the screen, so at the limit the selection covers the input as
    // shown.
    timers.advance(NativeTerminalView::kEchoWaitLimit);
    EXPECT_EQ(view.selectedText(), "abc");
}

} // namespace
