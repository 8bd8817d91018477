// Links in a real view: Ctrl underlines the one under the pointer, Ctrl+click hands it to the
// desktop's opener, which here is a stub registered through xdg-mime in the test's private XDG
// folders that writes down what it was given.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

namespace {

// Opens links from a view through a stub https handler and checks what the handler was given.
// StubOpener writes a shell script and a desktop entry and registers them, after which each opened
// address becomes a line in its log file; LinkedView turns cell positions into mouse events. The
// registration must be in place before the first Ctrl+click, and the test polls the log because
// the opener is a separate process.
struct StubOpener {
    QString log;
    StubOpener()
    {
        const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
        log = data + "/opened.txt";
        // Lines left by an earlier run would be counted with those of this one.
        QFile::remove(log);
        QDir().mkpath(data + "/applications");
        QDir().mkpath(config);
        const QString script = data + "/stub-opener.sh";
        write(script, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
        QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write(data + "/applications/stub-opener.desktop",
            "[Desktop Entry]\nType=Application\nName=Stub\nExec=" + script +
                " %u\nMimeType=x-scheme-handler/https;\n");
        QProcess::execute("xdg-mime", {"default", "stub-opener.desktop", "x-scheme-handler/https"});
    }
    // ASSERT_TRUE returns from the function it stands in and does not compile in a constructor, so
    // the constructor's writes go through this helper.
    static void write(const QString& path, const QString& text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    QString opened() const
    {
        QFile file(log);
        // No log yet counts as nothing opened, so polling may start before the script has run.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

struct LinkedView : ::testing::Test {
    HostedTerminalView view;
    void SetUp() override
    {
        view.resize(600, 200);
        view.show();
    }
    QPointF cellCentre(int column, int row) const
    {
        const QSizeF cell = view.cellSize();
        return QPointF((column + 0.5) * cell.width(), (row + 0.5) * cell.height());
    }
    void send(
        QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
    {
        // The held buttons already exclude the released one, as in Qt's own release events.
        QMouseEvent event(type, at, view.mapToGlobal(at), button,
            type == QEvent::MouseButtonPress ? button : Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(&view, &event);
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, modifiers);
    }
};

TEST_F(LinkedView, CtrlUnderlinesTheLinkUnderThePointerAndCtrlClickOpensIt)
{
    if (QStandardPaths::findExecutable("xdg-open").isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed (scripts/bootstrap installs it)";
    StubOpener opener;
    // The first link is plain text at columns 4 to 29, and the full stop after it must not become
    // part of the target. The second is an OSC 8 link whose visible word, this, covers columns 36
    // to 39, so column 38 hits it.
    view.feedText("see https://example.test/a?b=1. and "
                  "\x1b]8;;https://osc.test/page\x1b\\this\x1b]8;;\x1b\\\r\n");

    send(QEvent::MouseMove, cellCentre(6, 0), Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(view.hoveredLinkTarget());
    send(QEvent::MouseMove, cellCentre(6, 0), Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(view.hoveredLinkTarget(), QString("https://example.test/a?b=1"));

    // The plain click must open nothing; a third line in the log would mean it did.
    click(cellCentre(6, 0), Qt::NoModifier);
    click(cellCentre(6, 0), Qt::ControlModifier);
    click(cellCentre(38, 0), Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return opener.opened().count('\n') == 2; }, 10000))
        << opener.opened().toStdString();
    // The opener runs detached, so the two may finish in either order.
    QStringList opened = opener.opened().split('\n', Qt::SkipEmptyParts);
    opened.sort();
    EXPECT_EQ(opened.join(' ').toStdString(), "https://example.test/a?b=1 https://osc.test/page");
    EXPECT_FALSE(view.hasSelection());
}

} // namespace
