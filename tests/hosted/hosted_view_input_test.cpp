// What keys, pastes and scrolling send to the program, seen through `cat -v` on a raw terminal,
// which shows every byte it receives.
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"
#include "wait_until.h"

namespace {

struct RawView : ::testing::Test {
    HostedTerminalView view;
    void start(const QString& setup = {})
    {
        view.resize(800, 400);
        view.show();
        const QString script = "stty raw -echo; " + setup + "printf 'ready\\r\\n'; exec cat -v";
        ASSERT_TRUE(view.startProcess(
            "/bin/sh", {"-c", script}, fixedShellEnvironment(), QDir::tempPath()));
        ASSERT_TRUE(waitForText(view, "ready"));
    }
};

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    const char* shown; // as cat -v shows the bytes
};

TEST_F(RawView, KeysGoThroughTheKeyEncoder)
{
    view.setAltSendsEscape(true);
    start();
    const KeyCase cases[] = {
        {"printable text", Qt::Key_A, Qt::NoModifier, "a", "a"},
        {"backspace sends DEL", Qt::Key_Backspace, Qt::NoModifier, "\b", "^?"},
        {"control letter", Qt::Key_C, Qt::ControlModifier, "\x03", "^C"},
        {"alt as meta prefixes ESC", Qt::Key_X, Qt::AltModifier, "x", "^[x"},
        {"cursor key", Qt::Key_Up, Qt::NoModifier, "", "^[[A"},
        {"shifted text", Qt::Key_B, Qt::ShiftModifier, "B", "B"},
    };
    QString expected;
    for (const KeyCase& c : cases) {
        pressKey(view, c.key, c.modifiers, c.text);
        expected += c.shown;
    }
    EXPECT_TRUE(waitForText(view, expected)) << visibleText(view).toStdString();
}

TEST_F(RawView, KeyboardProtocolReportsReleasesAndRepeatsWhenAsked)
{
    // Disambiguate, report event types and every key as an escape code.
    start("printf '\\033[>11u'; ");
    pressKey(view, Qt::Key_A, Qt::NoModifier, "a");
    pressKey(view, Qt::Key_C, Qt::ControlModifier, "\x03");
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, {}, true);
    QCoreApplication::sendEvent(&view, &repeat);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, {}, true);
    QCoreApplication::sendEvent(&view, &repeatRelease); // half of Qt's auto-repeat pair: no report
    // Qt counts a modifier key's own modifier as held while it is reported.
    pressKey(view, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_TRUE(
        waitForText(view, "^[[97u^[[97;1:3u^[[99;5u^[[99;5:3u^[[1;1:2A^[[57441;2u^[[57441;2:3u"))
        << visibleText(view).toStdString();
}

TEST_F(RawView, KeyboardProtocolReportsSuperAndTheLockStates)
{
    start("printf '\\033[>1u'; ");
    constexpr quint32 kCapsLock = 0x02, kNumLock = 0x10; // the X state bits Qt passes on
    const auto press = [this](int key, Qt::KeyboardModifiers modifiers, quint32 native,
                           const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, 0, native, text);
        QCoreApplication::sendEvent(&view, &event);
    };
    press(Qt::Key_A, Qt::MetaModifier, 0, "a");
    press(Qt::Key_A, Qt::NoModifier, kCapsLock, "A"); // text stays text
    press(Qt::Key_Escape, Qt::NoModifier, kCapsLock, "\x1b");
    press(Qt::Key_Up, Qt::NoModifier, kNumLock, "");
    EXPECT_TRUE(waitForText(view, "^[[97;9uA^[[27;65u^[[1;129A"))
        << visibleText(view).toStdString();
}

TEST_F(RawView, TabReachesTheProgramInsteadOfMovingTheFocus)
{
    start();
    typeKeys(view, "ab", false);
    pressKey(view, Qt::Key_Tab, Qt::NoModifier, "\t");
    typeKeys(view, "c", false);
    // cat passes the tab through; the terminal moves to the next tab stop.
    EXPECT_TRUE(waitForText(view, "ab      c")) << visibleText(view).toStdString();
}

TEST_F(RawView, OptionAndBackspaceSettingsChangeWhatKeysSend)
{
    view.setAltSendsEscape(false);
    view.setBackspaceSendsControlH(true);
    start();
    pressKey(view, Qt::Key_X, Qt::AltModifier, "x");
    pressKey(view, Qt::Key_Backspace, Qt::NoModifier, "\b");
    typeKeys(view, "end", false);
    EXPECT_TRUE(waitForText(view, "x^Hend")) << visibleText(view).toStdString();
}

TEST_F(RawView, PasteRemovesControlsAndSendsLineFeedsAsCarriageReturns)
{
    start();
    QGuiApplication::clipboard()->setText("a\x1b[31mb\nc\r\n");
    view.paste();
    typeKeys(view, "end", false);
    EXPECT_TRUE(waitForText(view, "a[31mb^Mc^Mend")) << visibleText(view).toStdString();
}

TEST_F(RawView, PasteIsBracketedWhenTheProgramAskedForIt)
{
    start("printf '\\033[?2004h'; ");
    ASSERT_TRUE(view.isBracketedPasteActive());
    QGuiApplication::clipboard()->setText("x\x1b[201~y\n");
    view.paste();
    EXPECT_TRUE(waitForText(view, "^[[200~x[201~y^M^[[201~")) << visibleText(view).toStdString();
}

TEST_F(RawView, TypedTextAndSendBytesScrollToTheCursorWhileWriteToProcessDoesNot)
{
    start();
    QString lines;
    for (int i = 0; i < 100; ++i)
        lines += QString("line %1\r\n").arg(i);
    view.feedText(lines);
    ASSERT_TRUE(view.isScrolledToBottom());
    const int64_t bottom = view.displayOffset();

    pressKey(view, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(view.displayOffset(), bottom - view.rows());
    pressKey(view, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(view.displayOffset(), bottom);

    QWheelEvent wheelUp(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(),
        QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&view, &wheelUp);
    EXPECT_EQ(view.displayOffset(), bottom - 3);
    EXPECT_EQ(view.bufferLineAtVisibleRow(0), bottom - 3);

    view.writeToProcess("w");
    processEventsFor(100);
    EXPECT_EQ(view.displayOffset(), bottom - 3);
    view.sendBytes("s");
    EXPECT_TRUE(view.isScrolledToBottom());
    ASSERT_TRUE(waitForText(view, "ws"));
    view.feedText("\r\n");
    pressKey(view, Qt::Key_PageUp, Qt::ShiftModifier);
    typeKeys(view, "t", false);
    EXPECT_TRUE(view.isScrolledToBottom());
    EXPECT_TRUE(waitForText(view, "ws\nt")) << visibleText(view).toStdString();
}

TEST(Writes, ALargeWriteQueuesWithoutBlockingAndKeepsTheOrderOfLaterWrites)
{
    // The child reads nothing until the flag file exists, so a write that waited for the terminal
    // to take everything would never return.
    QTemporaryDir directory;
    const QString flag = directory.filePath("go");
    HostedTerminalView view;
    QByteArray large;
    for (int i = 0; large.size() < 300000; ++i)
        large += QByteArray::number(i) + ' ';
    const QByteArray small = "and the end";
    const QByteArray all = large + small;
    const QString script =
        QString("stty raw -echo; echo waiting; while [ ! -e %1 ]; do sleep 0.02; done; "
                "head -c %2 | sha256sum")
            .arg(flag)
            .arg(all.size());
    ASSERT_TRUE(
        view.startProcess("/bin/sh", {"-c", script}, fixedShellEnvironment(), QDir::tempPath()));
    ASSERT_TRUE(waitForText(view, "waiting"));
    view.writeToProcess(large);
    view.sendBytes(small);
    QFile(flag).open(QIODevice::WriteOnly);
    const QString digest = QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(waitForText(view, digest, 20000)) << visibleText(view).toStdString();
}

TEST(ScrolledView, OutputMovesTheViewOnlyWhenItShowsTheBottom)
{
    HostedTerminalView view;
    view.resize(800, 400);
    view.show();
    const auto feedLines = [&](int first, int count) {
        for (int i = first; i < first + count; ++i)
            view.feedText(QString("line %1\r\n").arg(i));
    };
    feedLines(0, 100);
    ASSERT_TRUE(view.isScrolledToBottom());
    feedLines(100, 5);
    EXPECT_TRUE(view.isScrolledToBottom());

    pressKey(view, Qt::Key_PageUp, Qt::ShiftModifier);
    const int64_t top = view.displayOffset();
    const std::string shownText = view.lineAt(top)->text(0, 10);
    feedLines(105, 5);
    EXPECT_EQ(view.displayOffset(), top);
    EXPECT_EQ(view.lineAt(*view.bufferLineAtVisibleRow(0))->text(0, 10), shownText);
    EXPECT_FALSE(view.isScrolledToBottom());
}

TEST(ScrolledView, TheScrollBarShowsAndMovesThePosition)
{
    HostedTerminalView view;
    view.resize(800, 400);
    view.show();
    for (int i = 0; i < 100; ++i)
        view.feedText(QString("line %1\r\n").arg(i));
    QScrollBar* bar = view.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    // The history is read anew each time: the rows may still change once the window settles.
    const auto history = [&] { return int(view.liveScreenTopLine() - view.oldestLine()); };
    ASSERT_TRUE(waitUntil([&] {
        return history() > 0 && bar->maximum() == history() && bar->value() == history();
    })) << "history "
        << history() << ", scroll bar " << bar->value() << " of " << bar->maximum();
    bar->setValue(10);
    EXPECT_EQ(view.displayOffset(), view.oldestLine() + 10);
    pressKey(view, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_TRUE(
        waitUntil([&] { return bar->value() == int(view.displayOffset() - view.oldestLine()); }));
}

TEST_F(RawView, DroppedFilesArePastedAsQuotedPathsThroughThePastePath)
{
    start("printf '\\033[?2004h'; ");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a b"), QUrl::fromLocalFile("/tmp/c")});
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    typeKeys(view, "end", false);
    EXPECT_TRUE(waitForText(view, "^[[200~'/tmp/a b' /tmp/c ^[[201~end"))
        << visibleText(view).toStdString();
}

} // namespace
