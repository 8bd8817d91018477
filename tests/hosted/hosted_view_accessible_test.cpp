// What a screen reader gets from a view, read back through QAccessible.
#include <QAccessible>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"

namespace {

TEST(AccessibleView, ReadsTheVisibleTextTheCursorAndTheSelection)
{
    HostedTerminalView view;
    view.resize(400, 200);
    view.show();
    view.feedText("hello\r\nw\xc3\xb6rld and more");
    view.feedText("\x1b[2;3H"); // the cursor on "r" of the second row
    view.selectRange({{view.liveScreenTopLine(), 1}, {view.liveScreenTopLine() + 1, 2}});

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Terminal);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    const QString all = text->text(0, text->characterCount());
    EXPECT_TRUE(all.startsWith("hello\nw\u00f6rld and more\n")) << all.toStdString();
    EXPECT_EQ(all.count('\n'), view.rows() - 1);
    EXPECT_EQ(text->cursorPosition(), 8); // "hello\n" is 6, then "wö"
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), "ello\nw\u00f6");
}

} // namespace
