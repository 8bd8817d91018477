#include "shell_session.h"

#include "hosted/cell_geometry.h"
#include "wait_until.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFont>
#include <QProcessEnvironment>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int kShellTimeoutMs = 10000;

QPoint cellPoint(const NativeTerminalView& view, int column, int row, qreal xWithinCell)
{
    const QSizeF cell = hosted::cellGeometry(view.terminalFont(), hosted::devicePixelRatio(&view));
    return QPointF((column + xWithinCell) * cell.width(), (row + 0.5) * cell.height()).toPoint();
}

} // namespace

ShellSession::Shell ShellSession::zsh() { return {"zsh", "/usr/bin/zsh", {"-f"}}; }

ShellSession::Shell ShellSession::bash()
{
    return {"bash", "/usr/bin/bash", {"--norc", "--noprofile"}};
}

ShellSession::Shell ShellSession::fish()
{
    // fish with its default configuration (colours, autosuggestions) and a prompt function.
    return {"fish", "/usr/bin/fish",
        {"-C", "function fish_prompt; printf '$ '; end; function fish_greeting; end"}};
}

namespace {

QString integrationScripts() { return QStringLiteral(QUILLNEST_SHELL_INTEGRATION_DIR); }

} // namespace

ShellSession::Shell ShellSession::bashWithIntegration()
{
    return {"bash_marks", "/usr/bin/bash", {"--rcfile", integrationScripts() + "/quillnest.bash"}};
}

ShellSession::Shell ShellSession::zshWithIntegration()
{
    Shell shell = zshWithRightPrompt();
    shell.name = "zsh_marks";
    shell.arguments = {};
    shell.environment << "ZDOTDIR=" + integrationScripts() + "/zsh";
    return shell;
}

ShellSession::Shell ShellSession::fishWithIntegration()
{
    Shell shell = fishWithRightPrompt();
    shell.name = "fish_marks";
    shell.environment << "XDG_DATA_DIRS=" + integrationScripts() + ":/usr/share";
    return shell;
}

ShellSession::Shell ShellSession::bashWithDefaultRc()
{
    return {"bash_skel", "/usr/bin/bash", {"--rcfile", "/etc/skel/.bashrc"}};
}

ShellSession::Shell ShellSession::zshWithRightPrompt()
{
    return {"zsh_rprompt", "/usr/bin/zsh", {"-f"}, {"PS1=%~ first row\n$ ", "RPROMPT=[main *]"},
        "[main *]"};
}

ShellSession::Shell ShellSession::bashWithRightPrompt()
{
    // Saves the cursor, draws the right prompt at column 60, and comes back for the prompt.
    return {"bash_rprompt", "/usr/bin/bash", {"--norc", "--noprofile"},
        {"PS1=\\[\\e[s\\e[60G[main *]\\e[u\\]$ "}, "[main *]"};
}

ShellSession::Shell ShellSession::fishWithRightPrompt()
{
    return {"fish_rprompt", "/usr/bin/fish",
        {"-C",
            "function fish_prompt; printf '$ '; end; function fish_greeting; end; "
            "function fish_right_prompt; printf '[main *]'; end"},
        {}, "[main *]"};
}

ShellSession::ShellSession(const Shell& shell)
    : rightPrompt_(shell.rightPrompt), window_(std::make_unique<QWidget>())
{
    view_ = new NativeTerminalView(timers_.factory(), window_.get());
    view_->setTerminalFont(QFont("DejaVu Sans Mono", 12));
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    window_->resize(720, 300);

    // The application's Edit menu routes these to the focused terminal view; its shortcuts take
    // the key press, so these keys never reach the shell.
    const std::pair<QKeySequence, void (NativeTerminalView::*)()> menuItems[] = {
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &NativeTerminalView::undoUserEdit},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y), &NativeTerminalView::redoUserEdit},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &NativeTerminalView::selectUserInput},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X), &NativeTerminalView::cut},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &NativeTerminalView::copy},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &NativeTerminalView::paste},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), &NativeTerminalView::paste},
    };
    for (const auto& [keys, slot] : menuItems) {
        auto* action = new QAction(window_.get());
        action->setShortcut(keys);
        QObject::connect(action, &QAction::triggered, view_, slot);
        window_->addAction(action);
    }

    monitor_ = std::make_unique<CommandLineEventMonitor>(view_, window_.get());
    window_->show();
    window_->activateWindow();
    QApplication::setActiveWindow(window_.get());
    view_->setFocus();
    waitUntil(
        [this] { return QApplication::activeWindow() == window_.get() && view_->hasFocus(); });

    const QString home = QDir::homePath();
    QDir().mkpath(workingDirectory());
    QStringList environment = {
        "TERM=xterm-256color",
        "LANG=C.UTF-8",
        "PATH=/usr/bin:/bin",
        "HOME=" + home,
        "PS1=$ ",
        "HISTFILE=" + home + "/.editing-test-history",
        // fish keeps its history and settings there.
        "XDG_DATA_HOME=" + dataHome_.path(),
        "XDG_CONFIG_HOME=" + dataHome_.path(),
    };
    // Later entries win over the defaults above.
    for (const QString& entry : shell.environment) {
        const QString name = entry.section('=', 0, 0) + '=';
        environment.erase(std::remove_if(environment.begin(), environment.end(),
                              [&](const QString& e) { return e.startsWith(name); }),
            environment.end());
        environment << entry;
    }
    view_->startProcess(shell.program, shell.arguments, environment, workingDirectory());
}

ShellSession::~ShellSession()
{
    monitor_.reset();
    view_->terminateProcess();
}

bool ShellSession::waitForPrompt()
{
    const auto showsEmptyPrompt = [this] {
        const QString text = cursorLineText(0, cursorColumn());
        return (text.endsWith("$ ") || text.endsWith("# ")) &&
            withoutRightPrompt(cursorLineText()).trimmed() == text.trimmed();
    };
    if (!waitUntil(showsEmptyPrompt, kShellTimeoutMs)) {
        return false;
    }
    promptWidth_ = cursorColumn();
    settlePrompt();
    return true;
}

void ShellSession::settlePrompt()
{
    // The view takes the cursor as the input start once the shell has been quiet for a while.
    QTest::qWait(20);
    timers_.advance(NativeTerminalView::kPromptQuietDelay);
}

void ShellSession::type(const QString& text)
{
    // One key per character: a character beyond the BMP (an emoji) is two UTF-16 units.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        const Qt::Key key =
            length == 1 ? Qt::Key(character.at(0).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, view_, key, character, Qt::NoModifier);
        i += length - 1;
    }
}

void ShellSession::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(view_, key, modifiers);
    // A key of another kind than the edit before it waits for that edit to settle.
    waitForClickToAct();
}

void ShellSession::click(int column, int row, qreal xWithinCell)
{
    QTest::mouseClick(
        view_, Qt::LeftButton, Qt::NoModifier, cellPoint(*view_, column, row, xWithinCell));
    waitForClickToAct();
}

void ShellSession::waitForClickToAct()
{
    // A click right after keys waits for their echo, and checks where its own moves landed once
    // their echo is quiet; its timers run on the manual clock, kept in step with the real one so
    // that quiet means quiet.
    // The view's bound on the wait is for a shell that does not answer; a shell slowed by a
    // loaded machine answers late, so the clock waits for the echo itself (bounded) first.
    QDeadlineTimer echoDeadline(kShellTimeoutMs / 4);
    for (int step = 0; step < 20 && view_->isWaitingForEcho(); ++step) {
        waitUntil([&] { return !view_->awaitsEchoOfKeystrokes() || echoDeadline.hasExpired(); },
            kShellTimeoutMs);
        QTest::qWait(int(NativeTerminalView::kEchoQuietDelay.count()));
        timers_.advance(NativeTerminalView::kEchoQuietDelay);
    }
}

void ShellSession::doubleClick(int column, int row)
{
    const QPoint point = cellPoint(*view_, column, row, 0.5);
    QTest::mouseClick(view_, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(view_, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(view_, Qt::LeftButton, Qt::NoModifier, point);
}

void ShellSession::drag(int fromColumn, int fromRow, int toColumn, int toRow)
{
    const QPoint from = cellPoint(*view_, fromColumn, fromRow, 0.1);
    const QPoint to = cellPoint(*view_, toColumn, toRow, 0.1);
    QTest::mousePress(view_, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(view_, (from + to) / 2);
    QTest::mouseMove(view_, to);
    QTest::mouseRelease(view_, Qt::LeftButton, Qt::NoModifier, to);
}

QString ShellSession::cursorLineText(int column, std::optional<int> end) const
{
    const std::optional<term::LineView> line = view_->lineAt(view_->cursorLine());
    return line ? QString::fromStdString(line->text(column, end.value_or(line->usedLength())))
                : QString();
}

QString ShellSession::withoutRightPrompt(QString text) const
{
    if (!rightPrompt_.isEmpty() && text.endsWith(rightPrompt_)) {
        text.chop(rightPrompt_.size());
    }
    return text;
}

int ShellSession::cursorRow() const { return view_->cursorPosition().row; }

int ShellSession::cursorColumn() const { return view_->cursorPosition().column; }

bool ShellSession::showsInput(const QString& input) const
{
    // Line editors that erase by writing spaces leave them after the text.
    const auto withoutTrailingSpaces = [](QString text) {
        while (text.endsWith(' ')) {
            text.chop(1);
        }
        return text;
    };
    return withoutTrailingSpaces(withoutRightPrompt(cursorLineText(promptWidth_))) ==
        withoutTrailingSpaces(input);
}

bool ShellSession::waitForInput(const QString& input, int cursorCellOffset)
{
    return waitUntil(
        [&] { return showsInput(input) && cursorColumn() == promptWidth_ + cursorCellOffset; },
        kShellTimeoutMs);
}

bool ShellSession::waitForInput(const QString& input)
{
    return waitUntil([&] { return showsInput(input); }, kShellTimeoutMs);
}

bool ShellSession::runAndExpectOutput(const QString& output)
{
    const int64_t commandLine = view_->cursorLine();
    press(Qt::Key_Return);
    return waitUntil(
        [&] {
            const std::optional<term::LineView> line = view_->lineAt(commandLine + 1);
            return line && QString::fromStdString(line->text(0, line->usedLength())) == output;
        },
        kShellTimeoutMs);
}

void ShellSession::settle()
{
    // The replay guard ends once the replay's echo has been quiet for a while. On the manual
    // clock it would end at once, while a slow shell is still echoing the replay (a line it has
    // only half deleted), and the next step would start from there; so the clock waits, in real
    // time and bounded, for the echo to fall quiet first.
    if (view_->isApplyingUndoRedo()) {
        waitForQuietCursorLine(InputEditHistory::kReplayGuard);
    }
    timers_.advance(InputEditHistory::kSettleDelay + InputEditHistory::kReplayGuard);
}

void ShellSession::waitForQuietCursorLine(std::chrono::milliseconds quiet)
{
    const auto shown = [this] { return std::pair(cursorLineText(), view_->cursorPosition()); };
    auto last = shown();
    QElapsedTimer unchanged;
    unchanged.start();
    QDeadlineTimer deadline(kShellTimeoutMs / 4);
    waitUntil(
        [&] {
            if (const auto now = shown(); now != last) {
                last = now;
                unchanged.restart();
            }
            return unchanged.elapsed() >= quiet.count() || deadline.hasExpired();
        },
        kShellTimeoutMs);
}
