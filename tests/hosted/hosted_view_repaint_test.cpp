// What the view repaints, and when: recorded from its paint events.
#include <QCoreApplication>
#include <QPaintEvent>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

namespace {

class PaintRecordingView : public HostedTerminalView {
public:
    QRegion painted;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        painted += event->region();
        ++paints;
        HostedTerminalView::paintEvent(event);
    }
};

struct RepaintView : ::testing::Test {
    PaintRecordingView view;
    void SetUp() override
    {
        view.resize(600, 400);
        view.show();
        view.feedText("\x1b[6;1H");
        ASSERT_TRUE(waitUntil([&] { return view.paints > 0; }));
        processEventsFor(50);
        view.painted = QRegion();
        view.paints = 0;
    }
    QRect rowRect(int row) const
    {
        const QSizeF cell = view.cellSize();
        return QRect(
            0, int(row * cell.height()), int(view.columns() * cell.width()), int(cell.height()));
    }
};

TEST_F(RepaintView, OutputAfterIdleRepaintsOnlyTheChangedRowAtOnce)
{
    view.feedText("x");
    // Painted on the next pass of the event loop, not after a frame timer.
    QCoreApplication::processEvents();
    ASSERT_EQ(view.paints, 1);
    EXPECT_TRUE(view.painted.contains(rowRect(5)));
    EXPECT_FALSE(view.painted.intersects(rowRect(3)));
    EXPECT_FALSE(view.painted.intersects(rowRect(8)));
}

TEST_F(RepaintView, HidingOrReshapingTheCursorRepaintsItsRow)
{
    for (const char* sequence : {"\x1b[?25l", "\x1b[?25h", "\x1b[6 q"}) {
        SCOPED_TRACE(sequence);
        processEventsFor(30);
        view.painted = QRegion();
        view.feedText(sequence);
        ASSERT_TRUE(waitUntil([&] { return !view.painted.isEmpty(); }, 500));
        EXPECT_TRUE(view.painted.contains(rowRect(5)));
    }
}

TEST_F(RepaintView, AChangeOnTheLastRowRepaintsTheMarginBelowIt)
{
    // The margin shows the last row's background, so it changes with that row alone.
    const QSizeF cell = view.cellSize();
    const int textBottom = int(view.rows() * cell.height());
    ASSERT_LT(textBottom + 2, view.height());
    view.feedText(QString("\x1b[%1;1H\x1b[44m\x1b[K\x1b[m\x1b[6;1H").arg(view.rows()));
    ASSERT_TRUE(waitUntil([&] { return !view.painted.isEmpty(); }, 500));
    processEventsFor(30);
    const QRect margin(
        0, textBottom, int(view.columns() * cell.width()), view.height() - textBottom);
    // QRegion::contains only asks for an overlap.
    EXPECT_TRUE((QRegion(margin) - view.painted).isEmpty());
}

TEST_F(RepaintView, SynchronizedOutputHoldsPaintingUntilTheProgramEndsIt)
{
    view.feedText("\x1b[?2026h");
    view.feedText("held");
    processEventsFor(60);
    EXPECT_EQ(view.paints, 0);
    view.feedText("\x1b[?2026l");
    ASSERT_TRUE(waitUntil([&] { return view.paints > 0; }));
    EXPECT_TRUE(view.painted.contains(rowRect(5)));
}

} // namespace
