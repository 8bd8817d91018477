// What clicks and the wheel send to a program, seen through `cat -v` on a raw terminal: reports
// only for a full-screen program that asked for them, cursor keys for one that did not.
#include <QDir>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"
#include "wait_until.h"

namespace {

// Runs `cat -v` in a view and checks which bytes clicks and wheel turns produce under different
// terminal modes. Each test builds a MouseProbe, starts it with the escape sequences that set the
// modes, sends mouse events and finally calls expectReceived, which has to come last because it
// types the closing marker.
struct MouseProbe {
    HostedTerminalView view;
    void start(const QString& setup)
    {
        view.setMouseReportingAllowed(true);
        view.resize(800, 400);
        view.show();
        // The setup is part of printf's format string, so its \033 becomes ESC there and a percent
        // sign would have to be doubled.
        const QString script = "stty raw -echo; printf '" + setup + "ready\\r\\n'; exec cat -v";
        ASSERT_TRUE(view.startProcess(
            "/bin/sh", {"-c", script}, fixedShellEnvironment(), QDir::tempPath()));
        ASSERT_TRUE(waitForText(view, "ready"));
    }
    QPointF cellCentre(int column, int row) const
    {
        const QSizeF cell = view.cellSize();
        return QPointF((column + 0.5) * cell.width(), (row + 0.5) * cell.height());
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QCoreApplication::sendEvent(&view, &event);
        }
    }
    void wheel(QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at = cellCentre(1, 1);
        QWheelEvent event(at, view.mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&view, &event);
    }
    // Ends the input with a marker, so what came before it has surely arrived.
    void expectReceived(const QString& shown)
    {
        typeKeys(view, "end", false);
        // Matching from ready through to the marker leaves no room for extra bytes, so an empty
        // `shown` proves that nothing was sent in between.
        EXPECT_TRUE(waitForText(view, "ready\n" + shown + "end"))
            << visibleText(view).toStdString();
    }
};

constexpr auto kAlternate = "\\033[?1049h";

TEST(MouseView, AFullScreenProgramGetsTheReportsItAskedForAndShiftClickSelects)
{
    MouseProbe probe;
    probe.start(QString(kAlternate) + "\\033[?1000h\\033[?1006h");
    // Shift keeps this click from the program, so the expected text starts with the next one.
    // Reports count cells from 1: cell (2, 0) is 3;1, with M for press and m for release. An angle
    // of 240 is two notches and gives two reports with button 64 at cell 2;2; the sideways notch
    // gives button 67.
    probe.click(probe.cellCentre(2, 0), Qt::ShiftModifier);
    probe.click(probe.cellCentre(2, 0));
    probe.wheel(QPoint(0, 240));
    probe.wheel(QPoint(-120, 0));
    probe.expectReceived("^[[<0;3;1M^[[<0;3;1m^[[<64;2;2M^[[<64;2;2M^[[<67;2;2M");
}

TEST(MouseView, ThePrimaryScreenNeverReports)
{
    MouseProbe probe;
    probe.start("\\033[?1000h\\033[?1006h");
    probe.click(probe.cellCentre(2, 0));
    probe.wheel(QPoint(0, 120));
    probe.expectReceived("");
}

TEST(MouseView, TheWheelOnTheAlternateScreenSendsThreeCursorKeysPerNotch)
{
    struct Case {
        const char* name;
        const char* setup;
        QPoint angle;
        const char* shown;
    };
    // Application cursor mode changes the key's prefix from ESC [ to ESC O. One notch of 120 makes
    // three keys in either mode.
    const Case cases[] = {
        {"down in normal cursor mode", "", QPoint(0, -120), "^[[B^[[B^[[B"},
        {"up in application cursor mode", "\\033[?1h", QPoint(0, 120), "^[OA^[OA^[OA"},
        {"nothing once alternate scroll is off", "\\033[?1007l", QPoint(0, 120), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view for each case, so modes set by one do not carry over.
        MouseProbe probe;
        probe.start(QString(kAlternate) + c.setup);
        probe.wheel(c.angle);
        probe.expectReceived(c.shown);
    }
}

TEST(MouseView, ControlWithTheWheelAsksForZoomInsteadOfScrolling)
{
    MouseProbe probe;
    probe.start(kAlternate);
    QSignalSpy zoom(&probe.view, &HostedTerminalView::zoomRequested);
    probe.wheel(QPoint(0, -120), Qt::ControlModifier);
    ASSERT_EQ(zoom.count(), 1);
    EXPECT_EQ(zoom.at(0).at(0).toInt(), -1);
    probe.expectReceived("");
}

} // namespace
