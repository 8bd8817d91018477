// Mouse selection on the view, from synthesised press, drag and release events.
#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

namespace {

struct SelectionView : ::testing::Test {
    HostedTerminalView view;
    int64_t firstLine = 0;
    void SetUp() override
    {
        view.resize(800, 400);
        view.feedText("hello wide world\r\nsecond line");
        firstLine = view.liveScreenTopLine();
    }
    // A point in the left half of a cell, which a character selection starts before.
    QPointF at(int column, int row) const
    {
        const QSizeF cell = view.cellSize();
        return QPointF((column + 0.25) * cell.width(), (row + 0.5) * cell.height());
    }
    void mouse(QEvent::Type type, QPointF position, Qt::MouseButton button = Qt::LeftButton)
    {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, position, view.mapToGlobal(position), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
    void click(QPointF position)
    {
        mouse(QEvent::MouseButtonPress, position);
        mouse(QEvent::MouseButtonRelease, position);
    }
    term::SelectionRange range(int startColumn, int64_t endLine, int endColumn) const
    {
        return term::SelectionRange{{firstLine, startColumn}, {endLine, endColumn}};
    }
};

TEST_F(SelectionView, DragSelectsTheCharactersBetweenPressAndRelease)
{
    // From the left half of "w" (column 6) to the left half of "e" (column 9): "wid".
    const QSizeF cell = view.cellSize();
    const QPointF start(6 * cell.width() + 1, cell.height() / 2);
    const QPointF end(9 * cell.width() + 1, cell.height() / 2);
    mouse(QEvent::MouseButtonPress, start);
    mouse(QEvent::MouseMove, start);
    mouse(QEvent::MouseMove, end);
    mouse(QEvent::MouseButtonRelease, end);
    ASSERT_TRUE(view.hasSelection());
    EXPECT_EQ(view.selectedRange(), range(6, firstLine, 9));
    EXPECT_EQ(view.selectedText(), std::optional<QString>("wid"));
}

TEST_F(SelectionView, ADoubleWidthLineTakesTwoCellsACharacter)
{
    // The first line drawn double-width: the pointer over cells 12 to 18 is over "wid".
    view.feedText("\x1b[1;1H\x1b#6");
    mouse(QEvent::MouseButtonPress, at(12, 0));
    mouse(QEvent::MouseMove, at(18, 0));
    mouse(QEvent::MouseButtonRelease, at(18, 0));
    EXPECT_EQ(view.selectedRange(), range(6, firstLine, 9));
    EXPECT_EQ(view.selectedText(), std::optional<QString>("wid"));
    // Beyond the half line the pointer is past the line's end.
    click(at(20, 1));
    mouse(QEvent::MouseButtonPress, at(10, 0));
    mouse(QEvent::MouseMove, at(200, 0));
    mouse(QEvent::MouseButtonRelease, at(200, 0));
    EXPECT_EQ(view.selectedText(), std::optional<QString>(" wide world"));
}

TEST_F(SelectionView, DragAcrossLinesJoinsThemWithALineFeed)
{
    mouse(QEvent::MouseButtonPress, at(11, 0));
    mouse(QEvent::MouseMove, at(3, 1));
    mouse(QEvent::MouseButtonRelease, at(3, 1));
    EXPECT_EQ(view.selectedText(), std::optional<QString>("world\nsec"));
}

TEST_F(SelectionView, DoubleClickSelectsAWordAndTripleClickALine)
{
    click(at(12, 0));
    mouse(QEvent::MouseButtonDblClick, at(12, 0));
    mouse(QEvent::MouseButtonRelease, at(12, 0));
    EXPECT_EQ(view.selectedText(), std::optional<QString>("world"));
    EXPECT_EQ(view.selectedRange(), range(11, firstLine, 16));

    click(at(12, 0));
    ASSERT_TRUE(view.selectedText());
    EXPECT_TRUE(view.selectedText()->startsWith("hello wide world"));
    EXPECT_EQ(view.selectedRange()->start, (term::AbsPos{firstLine, 0}));
}

TEST_F(SelectionView, APlainClickLeavesNoSelection)
{
    mouse(QEvent::MouseButtonPress, at(2, 0));
    mouse(QEvent::MouseMove, at(5, 0));
    mouse(QEvent::MouseButtonRelease, at(5, 0));
    ASSERT_TRUE(view.hasSelection());
    click(at(2, 1));
    EXPECT_FALSE(view.hasSelection());
    EXPECT_EQ(view.selectedText(), std::nullopt);
    EXPECT_EQ(view.selectedRange(), std::nullopt);
}

TEST_F(SelectionView, DraggingAboveTheTopScrollsIntoTheHistory)
{
    view.show();
    for (int i = 0; i < 100; ++i)
        view.feedText(QString("\r\nline %1").arg(i));
    const int64_t bottom = view.displayOffset();
    mouse(QEvent::MouseButtonPress, at(3, 2));
    for (int i = 0; i < 5; ++i)
        mouse(QEvent::MouseMove, QPointF(10, -5));
    mouse(QEvent::MouseButtonRelease, QPointF(10, -5));
    EXPECT_EQ(view.displayOffset(), bottom - 5);
    ASSERT_TRUE(view.selectedRange());
    EXPECT_EQ(view.selectedRange()->start.line, bottom - 5);
}

TEST_F(SelectionView, APointerHeldStillAboveTheTopKeepsScrollingUntilReleased)
{
    view.show();
    for (int i = 0; i < 100; ++i)
        view.feedText(QString("\r\nline %1").arg(i));
    const int64_t bottom = view.displayOffset();
    mouse(QEvent::MouseButtonPress, at(3, 2));
    mouse(QEvent::MouseMove, QPointF(10, -5));
    ASSERT_TRUE(waitUntil([&] { return view.displayOffset() <= bottom - 4; }, 2000))
        << "scrolled " << bottom - view.displayOffset() << " lines";
    mouse(QEvent::MouseButtonRelease, QPointF(10, -5));
    const int64_t released = view.displayOffset();
    ASSERT_TRUE(view.selectedRange());
    EXPECT_EQ(view.selectedRange()->start.line, released);
    processEventsFor(200);
    EXPECT_EQ(view.displayOffset(), released);
}

TEST_F(SelectionView, SelectRangeCopyAndClear)
{
    view.selectRange(range(0, firstLine + 1, 6));
    EXPECT_EQ(view.selectedText(), std::optional<QString>("hello wide world\nsecond"));
    view.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello wide world\nsecond");
    view.clearSelection();
    EXPECT_FALSE(view.hasSelection());
}

} // namespace
