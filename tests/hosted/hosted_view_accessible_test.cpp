// What a screen reader gets from a view, read back through QAccessible.
#include <QAccessible>
#include <QElapsedTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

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

// The events a screen reader would get, as the update handler saw them.
struct SeenEvent {
    QAccessible::Event type = QAccessible::TextCaretMoved;
    int position = -1;
    int selectionEnd = -1;
    QString removed;
    QString inserted;
};
std::vector<SeenEvent> seen;

void recordEvent(QAccessibleEvent* event)
{
    SeenEvent e;
    e.type = event->type();
    if (auto* insert = dynamic_cast<QAccessibleTextInsertEvent*>(event)) {
        e.position = insert->changePosition();
        e.inserted = insert->textInserted();
    } else if (auto* remove = dynamic_cast<QAccessibleTextRemoveEvent*>(event)) {
        e.position = remove->changePosition();
        e.removed = remove->textRemoved();
    } else if (auto* update = dynamic_cast<QAccessibleTextUpdateEvent*>(event)) {
        e.position = update->changePosition();
        e.removed = update->textRemoved();
        e.inserted = update->textInserted();
    } else if (auto* selection = dynamic_cast<QAccessibleTextSelectionEvent*>(event)) {
        e.position = selection->selectionStart();
        e.selectionEnd = selection->selectionEnd();
    } else if (auto* cursor = dynamic_cast<QAccessibleTextCursorEvent*>(event)) {
        e.position = cursor->cursorPosition();
    } else {
        return;
    }
    seen.push_back(e);
}

// Turns accessibility on as a screen reader starting would, with the handler listening.
struct ListenedView : ::testing::Test {
    HostedTerminalView view;
    QPlatformAccessibility* platform = nullptr;
    void SetUp() override
    {
        view.resize(400, 200);
        view.show();
        platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(platform, nullptr);
        QAccessible::installUpdateHandler(recordEvent);
        platform->setActive(true);
        seen.clear();
    }
    void TearDown() override
    {
        if (platform)
            platform->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    QString readBack()
    {
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&view)->textInterface();
        return text->text(0, text->characterCount());
    }
    static bool changesText(const SeenEvent& e)
    {
        return e.type == QAccessible::TextInserted || e.type == QAccessible::TextRemoved ||
            e.type == QAccessible::TextUpdated;
    }
    int textEvents() const { return int(std::count_if(seen.begin(), seen.end(), changesText)); }
    // The text the events describe, applied to `text` in order.
    static QString applied(QString text)
    {
        for (const SeenEvent& e : seen) {
            if (changesText(e))
                text.replace(e.position, e.removed.size(), e.inserted);
        }
        return text;
    }
};

TEST_F(ListenedView, OutputAndTheCursorAreAnnounced)
{
    const QString before = readBack();
    view.feedText("hello");
    ASSERT_TRUE(waitUntil([&] { return readBack().startsWith("hello"); }));
    ASSERT_TRUE(waitUntil([&] { return applied(before) == readBack(); }))
        << "the events describe the text as it now is";
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().type, QAccessible::TextInserted);
    EXPECT_EQ(seen.front().position, 0);
    EXPECT_EQ(seen.front().inserted, "hello");
    EXPECT_EQ(seen.back().type, QAccessible::TextCaretMoved);
    EXPECT_EQ(seen.back().position, 5);

    // A rewrite inside the text is an update; an erase at the end a removal.
    seen.clear();
    view.feedText("\rjelly");
    ASSERT_TRUE(waitUntil([&] { return textEvents() > 0; }));
    EXPECT_EQ(seen.front().type, QAccessible::TextUpdated);
    EXPECT_EQ(seen.front().position, 0);
    seen.clear();
    view.feedText("\x1b[3G\x1b[K");
    ASSERT_TRUE(waitUntil([&] { return textEvents() > 0; }));
    EXPECT_EQ(seen.front().type, QAccessible::TextRemoved);
    EXPECT_EQ(seen.front().removed, "lly");
}

TEST_F(ListenedView, ASelectionIsAnnounced)
{
    view.feedText("hello world");
    ASSERT_TRUE(waitUntil([&] { return textEvents() > 0; }));
    seen.clear();
    view.selectRange({{view.liveScreenTopLine(), 6}, {view.liveScreenTopLine(), 11}});
    const auto selectionEvent = [&]() -> std::optional<SeenEvent> {
        for (const SeenEvent& e : seen) {
            if (e.type == QAccessible::TextSelectionChanged)
                return e;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return selectionEvent().has_value(); }));
    EXPECT_EQ(selectionEvent()->position, 6);
    EXPECT_EQ(selectionEvent()->selectionEnd, 11);
    EXPECT_EQ(textEvents(), 0);

    seen.clear();
    view.clearSelection();
    ASSERT_TRUE(waitUntil([&] { return selectionEvent().has_value(); }));
    EXPECT_EQ(selectionEvent()->position, selectionEvent()->selectionEnd) << "none is left";
}

TEST_F(ListenedView, AFloodIsAnnouncedPerFrameNotPerByte)
{
    const QString before = readBack();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2000; ++i)
        view.feedText(i % 50 == 49 ? QStringLiteral("\r\n") : QStringLiteral("x"));
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(waitUntil([&] { return applied(before) == readBack(); }))
        << "the events describe the text as it now is";
    // A display frame is at least 8 ms, so at most one event each, and one after the last.
    EXPECT_LE(textEvents(), 2 + elapsed / 8);
    EXPECT_LT(textEvents(), 200);
}

TEST_F(ListenedView, AReaderThatStartsLaterHearsOnlyWhatChangesThen)
{
    platform->setActive(false);
    view.feedText("before");
    processEventsFor(50);
    platform->setActive(true);
    view.feedText(" after");
    ASSERT_TRUE(waitUntil([&] { return textEvents() > 0; }));
    EXPECT_EQ(seen.front().type, QAccessible::TextInserted);
    EXPECT_EQ(seen.front().position, 6);
    EXPECT_EQ(seen.front().inserted, " after");
}

} // namespace
