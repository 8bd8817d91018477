#include "view_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QKeyEvent>

#include "wait_until.h"

QStringList fixedShellEnvironment()
{
    return {"PATH=/usr/bin:/bin", "HOME=" + QDir::homePath(), "TERM=xterm-256color", "LANG=C.UTF-8",
        "PS1=qn$ ", "HISTFILE=/dev/null"};
}

void showForPixels(HostedTerminalView& view, int points, QSize size)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSize(points);
    view.setTerminalFont(font);
    view.setDefaultColors(Qt::white, Qt::black);
    view.resize(size);
    view.show();
}

bool startTestShell(HostedTerminalView& view)
{
    if (!view.startProcess(
            "/bin/bash", {"--norc", "--noprofile"}, fixedShellEnvironment(), QDir::tempPath())) {
        return false;
    }
    return waitForText(view, "qn$");
}

QString visibleText(const HostedTerminalView& view)
{
    QStringList lines;
    for (int row = 0; row < view.rows(); ++row) {
        const std::optional<term::LineView> line = view.lineAt(*view.bufferLineAtVisibleRow(row));
        if (!line) {
            lines << QString();
            continue;
        }
        const std::string text = line->text(0, line->usedLength());
        QString decoded = QString::fromUtf8(text.data(), qsizetype(text.size()));
        while (decoded.endsWith(u' '))
            decoded.chop(1);
        lines << decoded;
    }
    return lines.join(u'\n');
}

bool waitForText(const HostedTerminalView& view, const QString& needle, int timeoutMs)
{
    return waitUntil([&] { return visibleText(view).contains(needle); }, timeoutMs);
}

void pressKey(
    HostedTerminalView& view, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&view, &release);
}

void typeKeys(HostedTerminalView& view, const QString& text, bool pressReturn)
{
    for (const QChar c : text) {
        // Qt's key codes of ASCII characters are their upper-case codes.
        const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        pressKey(view, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
    if (pressReturn)
        pressKey(view, Qt::Key_Return, Qt::NoModifier, "\r");
}

std::optional<int> rowContaining(const HostedTerminalView& view, const QString& needle)
{
    const QStringList lines = visibleText(view).split(u'\n');
    for (int row = 0; row < lines.size(); ++row) {
        if (lines[row].contains(needle))
            return row;
    }
    return std::nullopt;
}
