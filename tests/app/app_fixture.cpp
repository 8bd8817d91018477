/*
 * Runs an AppDelegate inside the test process and supplies the waits and probes that the tests
 * share. The constructor sets SHELL before it creates the settings store and then the delegate
 * that uses it. launch() opens the first window, waits for the prompt and sends one empty line.
 * The destructor takes down the delegate first and restores the environment last.
 */
#include "app_fixture.h"

#include "app/main_menu.h"
#include "app/terminal_window.h"
#include "editing/native_terminal_view.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QAction>
#include <QApplication>
#include <QFile>

#include <termios.h>
#include <unistd.h>

AppFixture::AppFixture()
{
    // savedShell_ stays empty when SHELL was not set, so the destructor can tell "unset it again"
    // from "put the old value back".
    if (qEnvironmentVariableIsSet("SHELL")) {
        savedShell_ = qgetenv("SHELL");
    }
    qputenv("SHELL", "/bin/bash");
    store_ = std::make_unique<SettingsStore>(home_.configHome() + QStringLiteral("/app-test.conf"));
    delegate_ = std::make_unique<AppDelegate>(*store_);
}

AppFixture::~AppFixture()
{
    // The delegate was built on *store_, so it and the objects whose deletion was deferred go
    // while the store still exists.
    delegate_.reset();
    runDeferredDeletes();
    if (savedShell_) {
        qputenv("SHELL", *savedShell_);
    } else {
        qunsetenv("SHELL");
    }
}

void AppFixture::launch()
{
    delegate_->openFirstWindow();
    ASSERT_EQ(delegate_->windowControllers().size(), 1u);
    ASSERT_TRUE(waitUntilActive(delegate_->terminalWindows().value(0)));
    TerminalWindowViewController* tab = delegate_->windowControllers().front();
    ASSERT_TRUE(waitForPrompt(tab));
    NativeTerminalView* view = tab->terminalView();
    // Read before Return is sent: a lower row with a non-zero column then means that a second
    // prompt has been drawn.
    const int promptRow = view->cursorPosition().row;
    view->sendBytes("\r");
    ASSERT_TRUE(waitUntil([&] {
        return view->cursorPosition().row > promptRow && view->cursorPosition().column > 0;
    }));
}

void AppFixture::trigger(MenuCommand command) { delegate_->mainMenu()->action(command)->trigger(); }

TerminalWindow* AppFixture::activeTerminalWindow() const
{
    return qobject_cast<TerminalWindow*>(QApplication::activeWindow());
}

bool AppFixture::waitUntilActive(QWidget* window)
{
    return window != nullptr &&
        waitUntil([window] { return QApplication::activeWindow() == window; });
}

bool AppFixture::waitForPrompt(TerminalWindowViewController* tab)
{
    NativeTerminalView* view = tab->terminalView();
    return waitUntil([view] { return view->cursorPosition().column > 0; }, 10000);
}

QString AppFixture::screenLine(const NativeTerminalView* view, int row)
{
    // Rows count from the top of the live screen, not of the scrollback. A line that does not
    // exist reads as a null string.
    const std::optional<term::LineView> line = view->lineAt(view->liveScreenTopLine() + row);
    return line ? QString::fromStdString(line->text(0, line->usedLength())) : QString();
}

int AppFixture::shellProcessId(const TerminalWindowViewController* tab)
{
    // A tab's shell starts once the tab has been shown and laid out.
    waitUntil([tab] { return tab->terminalView()->isProcessRunning(); });
    // The shell leads its own session, so its process group is its process id.
    return tcgetpgrp(tab->terminalView()->childFileDescriptor());
}

void AppFixture::runDeferredDeletes()
{
    // A null receiver delivers the deferred deletions of all objects in this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool AppFixture::processEnded(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray fields = stat.readAll();
    // The program name stands in parentheses and may itself contain spaces or ")", so the search
    // runs from the end. In "123 (bash) Z 1" the state is two characters after the last ")".
    const qsizetype afterName = fields.lastIndexOf(')');
    const char state =
        afterName >= 0 && afterName + 2 < fields.size() ? fields.at(afterName + 2) : '?';
    return state == 'Z' || state == 'X';
}
