// The X11 PRIMARY selection: selecting text sets it, a middle click pastes it; programs set it
// and the clipboard through OSC 52. Needs a real X server, since only there does the clipboard
// have a selection buffer.
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"
#include "wait_until.h"

namespace {

// Checks two ways text reaches the X11 selections. One test drags over text in a first view and
// middle-clicks in a second one that runs `cat -v`, so the text must travel through the clipboard;
// the other feeds OSC 52 sequences to a view. The helper builds the mouse events, with no button
// held on release.
void mouse(HostedTerminalView& view, QEvent::Type type, QPointF at, Qt::MouseButton button)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

TEST(PrimarySelection, SelectingSetsItAndAMiddleClickPastesIt)
{
    ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection());
    HostedTerminalView source;
    source.resize(600, 300);
    source.show();
    source.feedText("pick\x1b[31mme\x1b[0m up");
    const QSizeF cell = source.cellSize();
    // The drag runs from a quarter into cell 0 to a quarter into cell 6, which selects cells 0 to
    // 5, pickme, and stops before the blank. The colour change inside the word must leave no trace
    // in the copied text.
    mouse(source, QEvent::MouseButtonPress, QPointF(0.25 * cell.width(), cell.height() / 2),
        Qt::LeftButton);
    mouse(source, QEvent::MouseButtonRelease, QPointF(6.25 * cell.width(), cell.height() / 2),
        Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == "pickme"; }));

    HostedTerminalView target;
    target.resize(600, 300);
    target.show();
    ASSERT_TRUE(
        target.startProcess("/bin/sh", {"-c", "stty raw -echo; printf 'ready\\r\\n'; exec cat -v"},
            fixedShellEnvironment(), QDir::tempPath()));
    ASSERT_TRUE(waitForText(target, "ready"));
    mouse(target, QEvent::MouseButtonPress, QPointF(10, 10), Qt::MiddleButton);
    mouse(target, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::MiddleButton);
    EXPECT_TRUE(waitForText(target, "ready\npickme")) << visibleText(target).toStdString();
}

TEST(ProgramClipboard, OscFiftyTwoSetsTheClipboardAndPrimary)
{
    HostedTerminalView view;
    // The letter before the base64 payload picks the target, c for the clipboard and p for
    // PRIMARY.
    view.feedText("\x1b]52;c;Y29waWVk\a");
    EXPECT_TRUE(waitUntil(
        [] { return QGuiApplication::clipboard()->text(QClipboard::Clipboard) == "copied"; }));
    view.feedText("\x1b]52;p;cHJpbWFyeQ==\a");
    EXPECT_TRUE(waitUntil(
        [] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == "primary"; }));
    // Setting PRIMARY must leave the clipboard as it was.
    EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Clipboard), "copied");
}

} // namespace
