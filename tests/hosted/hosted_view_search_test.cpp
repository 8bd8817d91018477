// The find bar over a real view: keys open, step and close it, and the matches are painted.
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "hosted/find_bar.h"
#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

namespace {

struct SearchedView : ::testing::Test {
    HostedTerminalView view;
    void SetUp() override
    {
        view.resize(600, 300);
        view.show();
        view.activateWindow();
        view.setFocus();
        QString text;
        for (int i = 0; i < 10000; ++i) {
            const bool needle = i == 1234 || i == 5678 || i == 9000;
            text += needle ? QStringLiteral("line %1 Needle\r\n").arg(i)
                           : QStringLiteral("line %1\r\n").arg(i);
        }
        view.setScrollbackLines(20000);
        view.feedText(text);
    }
    QLineEdit* findText() const
    {
        return view.findChild<hosted::FindBar*>()->findChild<QLineEdit*>();
    }
    static void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }
    // The line of the current match, which must be on screen.
    std::optional<int64_t> shownMatchLine() const
    {
        const auto match = view.currentSearchMatch();
        if (!match)
            return std::nullopt;
        EXPECT_GE(match->start.line, view.displayOffset());
        EXPECT_LT(match->start.line, view.displayOffset() + view.rows());
        return match->start.line;
    }
    int64_t lineOf(int number) const { return view.oldestLine() + number; }
};

TEST_F(SearchedView, FindsUpTheHistoryStepsBothWaysAndClosesWithEscape)
{
    press(&view, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(view.isFindBarOpen());
    ASSERT_TRUE(waitUntil([&] { return findText()->hasFocus(); }));
    QTest::keyClicks(findText(), "needle");
    EXPECT_EQ(shownMatchLine(), lineOf(9000));
    press(findText(), Qt::Key_Return);
    EXPECT_EQ(shownMatchLine(), lineOf(5678));
    press(findText(), Qt::Key_Return);
    press(findText(), Qt::Key_Return); // round to the newest again
    EXPECT_EQ(shownMatchLine(), lineOf(9000));
    press(findText(), Qt::Key_Return, Qt::ShiftModifier); // and back down past the top
    EXPECT_EQ(shownMatchLine(), lineOf(1234));

    QTest::keyClick(findText(), Qt::Key_Z);
    EXPECT_FALSE(view.currentSearchMatch());

    press(findText(), Qt::Key_Escape);
    EXPECT_FALSE(view.isFindBarOpen());
    EXPECT_FALSE(view.currentSearchMatch());
    EXPECT_TRUE(waitUntil([&] { return view.hasFocus(); }));
}

TEST_F(SearchedView, PaintsTheCurrentMatchAndTheOthersOnScreen)
{
    view.feedText("Needle Needle\r\n");
    view.openFindBar();
    QTest::keyClicks(findText(), "needle");
    const auto match = view.currentSearchMatch();
    ASSERT_TRUE(match.has_value());
    const int row = int(match->start.line - view.displayOffset());
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const QSizeF cell = view.cellSize();
    const auto cornerOf = [&](int column) {
        return image.pixelColor(int(column * cell.width()) + 1, int(row * cell.height()) + 1);
    };
    // "Needle Needle": the later one is current (a search starts from the bottom).
    EXPECT_EQ(match->start.column, 7);
    EXPECT_EQ(cornerOf(7), QColor(0xFF, 0x8A, 0x1F));
    EXPECT_EQ(cornerOf(0), QColor(0xE8, 0xC2, 0x5A));
    EXPECT_NE(cornerOf(6), cornerOf(0));
}

TEST_F(SearchedView, FollowsOutputThatArrivesWhileTheBarIsOpen)
{
    view.openFindBar();
    QTest::keyClicks(findText(), "haystack");
    const QLabel* status = view.findChild<hosted::FindBar*>()->findChild<QLabel*>();
    ASSERT_FALSE(view.currentSearchMatch());
    ASSERT_EQ(status->text(), "No matches");

    view.feedText("first haystack\r\n");
    const int64_t first = view.cursorLine() - 1;
    ASSERT_TRUE(waitUntil([&] { return view.currentSearchMatch().has_value(); }))
        << "output brings a match";
    EXPECT_EQ(view.currentSearchMatch()->start, (term::AbsPos{first, 6}));
    EXPECT_EQ(status->text(), "");

    view.feedText("second haystack\r\nmore\r\n");
    const int64_t second = view.cursorLine() - 2;
    processEventsFor(800);
    EXPECT_EQ(view.currentSearchMatch()->start.line, first) << "the current match stays";

    // Its text erased, the newest match takes its place.
    const int row = int(first - view.liveScreenTopLine());
    view.feedText(QStringLiteral("\x1b"
                                 "7\x1b[%1;1H\x1b[2K\x1b"
                                 "8")
                      .arg(row + 1));
    ASSERT_TRUE(waitUntil([&] {
        const auto match = view.currentSearchMatch();
        return match && match->start.line == second;
    }));

    // Everything cleared, then found again in the next output.
    view.feedText("\x1b[H\x1b[2J\x1b[3J");
    ASSERT_TRUE(waitUntil([&] { return !view.currentSearchMatch(); }));
    EXPECT_EQ(status->text(), "No matches");
    view.feedText("third haystack\r\n");
    ASSERT_TRUE(waitUntil([&] { return view.currentSearchMatch().has_value(); }));
    EXPECT_EQ(view.currentSearchMatch()->start.line, view.cursorLine() - 1);
}

} // namespace
