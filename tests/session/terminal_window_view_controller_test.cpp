#include "session/terminal_window_view_controller.h"

#include "controller_test_support.h"
#include "editing/native_terminal_view.h"
#include "pty/session_ending.h"
#include "qt_printers.h"
#include "session/background_surface.h"
#include "session/middle_elided_label.h"
#include "session/themed_panel.h"
#include "settings/terminal_theme.h"
#include "wait_until.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <signal.h>

#include <ostream>

// Readable geometry in failure messages.
inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height()
         << ")";
}

namespace {

class TerminalWindowViewControllerTest : public ::testing::Test {
protected:
    ThemedPanel* panel(TerminalWindowViewController& tab, const char* name)
    {
        return tab.findChild<ThemedPanel*>(QString::fromLatin1(name));
    }

    MiddleElidedLabel* pathBarLabel(TerminalWindowViewController& tab)
    {
        return tab.findChild<MiddleElidedLabel*>(QStringLiteral("pathBarLabel"));
    }

    ControllerFixture fixture;
};

void expectColor(const QColor& actual, double red, double green, double blue, double alpha)
{
    EXPECT_NEAR(actual.redF(), red, 2e-3);
    EXPECT_NEAR(actual.greenF(), green, 2e-3);
    EXPECT_NEAR(actual.blueF(), blue, 2e-3);
    EXPECT_NEAR(actual.alphaF(), alpha, 2e-3);
}

TEST_F(TerminalWindowViewControllerTest, LaysOutTheTerminalAboveAPathBarThatStartsHidden)
{
    auto tab = fixture.openTab();
    ThemedPanel* content = panel(*tab, "contentContainer");
    ThemedPanel* pathBar = panel(*tab, "pathBarContainer");
    ASSERT_NE(content, nullptr);
    ASSERT_NE(pathBar, nullptr);

    EXPECT_EQ(panel(*tab, "interfaceContainer")->geometry(), QRect(0, 0, 800, 600));
    // The drifting background fills the page behind the interface.
    const auto* surface = tab->findChild<BackgroundSurface*>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->geometry(), QRect(0, 0, 800, 600));
    EXPECT_LT(tab->children().indexOf(surface),
        tab->children().indexOf(panel(*tab, "interfaceContainer")));
    EXPECT_FALSE(tab->pathBarVisible());
    EXPECT_FALSE(pathBar->isVisible());
    // 10 points left, right and top; 18 below (the 8-point gap and the 10-point margin).
    EXPECT_EQ(content->geometry(), QRect(10, 10, 780, 572));
    EXPECT_EQ(tab->terminalView()->geometry(), QRect(0, 0, 780, 572));

    tab->setPathBarVisible(true);
    EXPECT_TRUE(tab->pathBarVisible());
    EXPECT_TRUE(pathBar->isVisible());
    EXPECT_EQ(content->geometry(), QRect(10, 10, 780, 548));
    EXPECT_EQ(pathBar->geometry(), QRect(10, 566, 780, 24));
    const QRect label = pathBarLabel(*tab)->geometry();
    EXPECT_EQ(label.left(), 8);
    EXPECT_EQ(label.right(), 780 - 8 - 1);
    EXPECT_NEAR(label.center().y(), 12, 1);

    tab->setPathBarVisible(false);
    EXPECT_FALSE(pathBar->isVisible());
    EXPECT_EQ(content->geometry(), QRect(10, 10, 780, 572));
}

TEST_F(TerminalWindowViewControllerTest, ContextMenuEditsTheShellsInput)
{
    auto tab = fixture.openTab();
    NativeTerminalView& view = *tab->terminalView();
    EXPECT_EQ(tab->focusWidget(), &view);
    QMenu* menu = view.contextMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Context");
    QStringList titles;
    QMap<QString, QAction*> actions;
    for (QAction* action : menu->actions()) {
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        actions.insert(action->text(), action);
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    ASSERT_EQ(titles, QStringList({"Cut", "Copy", "Paste", "-", "Select All"}));

    auto promptLine = [&] {
        const QStringList lines = screenText(view).split(u'\n');
        const auto line = std::find_if(lines.begin(), lines.end(),
            [](const QString& text) { return text.startsWith(u"quill$"); });
        return line == lines.end() ? QString() : *line;
    };
    view.insertText(QStringLiteral("echo abc"));
    ASSERT_TRUE(waitUntil([&] { return promptLine() == "quill$ echo abc"; }));

    actions["Select All"]->trigger();
    EXPECT_EQ(view.selectedText(), "echo abc");
    actions["Copy"]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "echo abc");
    actions["Cut"]->trigger();
    EXPECT_TRUE(waitUntil([&] { return promptLine() == "quill$"; })) << promptLine().toStdString();
    actions["Paste"]->trigger();
    EXPECT_TRUE(waitUntil([&] { return promptLine() == "quill$ echo abc"; }))
        << promptLine().toStdString();
}

TEST_F(TerminalWindowViewControllerTest, AppliesFontKeysScrollbackAndThemeEveryTime)
{
    const QString systemMonospace = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    struct Case {
        const char* fontName;
        double fontSize;
        QString expectedFamily;
        const char* theme;
        // The theme's background and foreground, and the path bar box: the background
        // blended with white by 0.18 (alpha included).
        std::array<double, 4> background;
        std::array<double, 3> foreground;
        std::array<double, 4> pathBarBox;
    };
    const Case cases[] = {
        {"DejaVu Sans Mono", 15, "DejaVu Sans Mono", "Nord", {0.18, 0.21, 0.27, 0.97},
            {0.85, 0.87, 0.91}, {0.3276, 0.3522, 0.4014, 0.9754}},
        {"No Such Font", 12.5, systemMonospace, "nord", {0.02, 0.02, 0.02, 0.95},
            {0.80, 0.98, 0.78}, {0.1964, 0.1964, 0.1964, 0.959}},
        {"Liberation Mono", 9, "Liberation Mono", "Paper", {0.97, 0.95, 0.88, 0.98},
            {0.18, 0.18, 0.16}, {0.9754, 0.959, 0.9016, 0.9836}},
    };
    auto tab = fixture.openTab();
    NativeTerminalView& view = *tab->terminalView();
    std::int64_t scrollback = 1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fontName);
        AppSettings settings = fixture.store().settings();
        settings.fontName = QString::fromLatin1(c.fontName);
        settings.fontSize = c.fontSize;
        settings.theme = QString::fromLatin1(c.theme);
        settings.scrollback = ++scrollback;
        fixture.store().setSettings(settings);
        tab->applyCurrentSettings();

        EXPECT_EQ(view.terminalFont().family(), c.expectedFamily);
        EXPECT_DOUBLE_EQ(view.terminalFont().pointSizeF(), c.fontSize);
        EXPECT_TRUE(view.altSendsEscape());
        EXPECT_FALSE(view.backspaceSendsControlH());
        EXPECT_TRUE(view.mouseReportingAllowed());
        EXPECT_EQ(view.paletteColor(4), ansiColors(resolveTerminalTheme(c.theme))[4]);
        EXPECT_EQ(view.scrollbackLines(), scrollback);

        const auto& [r, g, b, a] = c.background;
        expectColor(panel(*tab, "interfaceContainer")->fillColor(), r, g, b, a);
        expectColor(panel(*tab, "contentContainer")->fillColor(), r, g, b, a);
        expectColor(view.defaultBackground(), r, g, b, a);
        expectColor(
            view.defaultForeground(), c.foreground[0], c.foreground[1], c.foreground[2], 1.0);
        ThemedPanel* pathBar = panel(*tab, "pathBarContainer");
        expectColor(pathBar->fillColor(), c.pathBarBox[0], c.pathBarBox[1], c.pathBarBox[2],
            c.pathBarBox[3]);
        EXPECT_EQ(pathBar->cornerRadius(), 4);
        expectColor(pathBarLabel(*tab)->palette().color(QPalette::WindowText), c.foreground[0],
            c.foreground[1], c.foreground[2], 0.95);
    }
}

TEST_F(TerminalWindowViewControllerTest, ShowsTheStartingFolderThenFollowsTheShell)
{
    std::vector<QString> titles;
    auto tab =
        std::make_unique<TerminalWindowViewController>(fixture.store(), fixture.workDirectory());
    QObject::connect(tab.get(), &TerminalWindowViewController::tabTitleChanged,
        [&](const QString& title) { titles.push_back(title); });
    const QString folder = QDir(fixture.workDirectory()).dirName();
    // Before the shell has printed anything.
    EXPECT_EQ(tab->currentWorkingDirectoryPath(), fixture.workDirectory());
    // The size follows as soon as the terminal reports one.
    EXPECT_TRUE(tab->windowTitleText().startsWith(folder)) << tab->windowTitleText().toStdString();
    MiddleElidedLabel* label = pathBarLabel(*tab);
    EXPECT_EQ(label->fullText(), fixture.workDirectory());
    EXPECT_EQ(label->toolTip(), fixture.workDirectory());

    tab->resize(800, 600);
    tab->show();
    NativeTerminalView& view = *tab->terminalView();
    ASSERT_TRUE(waitUntil([&] { return PlainBashShell::showsPrompt(view); }));
    const QString size = QStringLiteral(" (%1x%2)").arg(view.columns()).arg(view.rows());
    EXPECT_EQ(tab->windowTitleText(), folder + size);

    typeIntoShell(view, QStringLiteral("cd sub\r"));
    const QString sub = fixture.workDirectory() + QStringLiteral("/sub");
    ASSERT_TRUE(waitUntil([&] { return tab->currentWorkingDirectoryPath() == sub; }));
    EXPECT_EQ(tab->windowTitleText(), "sub" + size);
    EXPECT_EQ(label->fullText(), sub);
    EXPECT_EQ(label->toolTip(), sub);

    // A program's title holds until the next poll finds the directory again.
    titles.clear();
    typeIntoShell(view, QStringLiteral("printf '\\033]2;vim notes.txt\\007'\r"));
    ASSERT_TRUE(
        waitUntil([&] { return tab->windowTitleText() == "sub" + size && titles.size() >= 2; }));
    EXPECT_EQ(titles.front(), "vim notes.txt" + size);

    // OSC 7 reports a directory as a file URL; a blank report changes nothing.
    titles.clear();
    typeIntoShell(view,
        QStringLiteral("printf '\\033]7;\\007\\033]7;file://localhost/srv/My%%20Files/\\007'\r"));
    ASSERT_TRUE(waitUntil([&] { return titles.size() >= 2; }));
    EXPECT_EQ(titles.front(), "My Files" + size);
    EXPECT_EQ(titles.back(), "sub" + size);
}

TEST_F(TerminalWindowViewControllerTest, AStartingFolderThatIsGoneStartsTheShellAtHome)
{
    // A mistyped start directory in the settings, or a folder removed since.
    const QString gone = fixture.workDirectory() + QStringLiteral("/gone");
    TerminalWindowViewController tab(fixture.store(), gone);
    tab.resize(800, 600);
    tab.show();
    ASSERT_TRUE(waitUntil([&] { return PlainBashShell::showsPrompt(*tab.terminalView()); }));
    EXPECT_TRUE(waitUntil([&] { return tab.currentWorkingDirectoryPath() == QDir::homePath(); }))
        << tab.currentWorkingDirectoryPath().value_or("(none)").toStdString();
}

TEST_F(TerminalWindowViewControllerTest, WritesTheExitCodeOnALineOfItsOwnWhenTheShellEnds)
{
    struct Case {
        const char* command;
        const char* notice;
    };
    const Case cases[] = {
        {"exit 0", "[process exited with code 0]"},
        {"exit 3", "[process exited with code 3]"},
        {"kill -KILL $$", "[process exited with code 137]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        auto tab = fixture.openTab();
        NativeTerminalView& view = *tab->terminalView();
        typeIntoShell(view, QString::fromLatin1(c.command) + u'\r');
        ASSERT_TRUE(waitUntil([&] {
            return screenText(view).contains(QString::fromLatin1(c.notice));
        })) << screenText(view).toStdString();
        EXPECT_TRUE(screenText(view).split(u'\n').contains(QString::fromLatin1(c.notice)));
        // The tab stays as it was: the poll keeps running and finds no process.
        processEventsFor(700);
        EXPECT_TRUE(tab->isVisible());
        EXPECT_EQ(tab->currentWorkingDirectoryPath(), fixture.workDirectory());
    }
}

// What a program prints first is laid out for the terminal it is seen in: it starts on a
// pseudo-terminal of the tab's shown size, not of the size the tab had while being built.
TEST_F(TerminalWindowViewControllerTest, TheProgramStartsOnTheSizeTheTabIsShownAt)
{
    TerminalWindowViewController tab(fixture.store(), fixture.workDirectory(),
        {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("stty size; sleep 5")});
    EXPECT_FALSE(tab.terminalView()->isProcessRunning()) << "started before it was laid out";
    tab.resize(700, 500);
    tab.show();
    const HostedTerminalView& view = *tab.terminalView();
    const QString shown = QStringLiteral("%1 %2").arg(view.rows()).arg(view.columns());
    EXPECT_TRUE(waitUntil([&] { return screenText(view).startsWith(shown); }))
        << "expected " << shown.toStdString() << ", screen: " << screenText(view).toStdString();
}

// Every descriptor this process may have is in use for as long as this lives.
class DescriptorsExhausted {
public:
    DescriptorsExhausted()
    {
        getrlimit(RLIMIT_NOFILE, &previous_);
        int highest = 0;
        for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files))
            highest = std::max(highest, name.toInt());
        rlimit tight = previous_;
        tight.rlim_cur = static_cast<rlim_t>(highest) + 1;
        setrlimit(RLIMIT_NOFILE, &tight);
        // Fill the gaps below the limit too.
        for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            fillers_.push_back(fd);
    }
    ~DescriptorsExhausted()
    {
        for (const int fd : fillers_)
            close(fd);
        setrlimit(RLIMIT_NOFILE, &previous_);
    }
    DescriptorsExhausted(const DescriptorsExhausted&) = delete;
    DescriptorsExhausted& operator=(const DescriptorsExhausted&) = delete;

private:
    rlimit previous_{};
    std::vector<int> fillers_;
};

TEST_F(TerminalWindowViewControllerTest, AShellThatCannotStartSaysSoInTheTab)
{
    // A first tab lets the sanitizers' checks of these types run without opening anything later;
    // its session ends on a thread of its own, which must be done starting, too.
    fixture.openTab();
    pty::waitForEndingSessions();
    TerminalWindowViewController tab(fixture.store(), fixture.workDirectory());
    tab.resize(800, 600);
    NativeTerminalView& view = *tab.terminalView();
    // Showing the tab queues the shell's start, which runs here without an event loop (that
    // would need descriptors of its own).
    tab.show();
    {
        const DescriptorsExhausted exhausted;
        QCoreApplication::sendPostedEvents(&tab);
    }
    const QString notice =
        QStringLiteral("[could not start %1: no pseudo-terminal or process could be made]")
            .arg(qEnvironmentVariable("SHELL"));
    // The notice may wrap; its text is there in one piece.
    EXPECT_TRUE(waitUntil([&] { return screenText(view).remove(u'\n').contains(notice); }))
        << screenText(view).toStdString();
    EXPECT_FALSE(view.isProcessRunning());
}

TEST_F(TerminalWindowViewControllerTest, ACommandNotOnPathSaysSoInTheTabBeforeItsExitCode)
{
    TerminalWindowViewController tab(fixture.store(), fixture.workDirectory(),
        {QStringLiteral("no-such-command-quillnest"), QStringLiteral("--flag")});
    tab.resize(800, 600);
    tab.show();
    const HostedTerminalView& view = *tab.terminalView();
    const QString exited = QStringLiteral("[process exited with code 127]");
    ASSERT_TRUE(waitUntil([&] { return screenText(view).contains(exited); }))
        << screenText(view).toStdString();
    const QStringList lines = screenText(view).split(u'\n');
    const qsizetype reason =
        lines.indexOf(QStringLiteral("quillnest: no-such-command-quillnest: command not found"));
    ASSERT_GE(reason, 0) << screenText(view).toStdString();
    EXPECT_GT(lines.indexOf(exited), reason);
}

TEST_F(TerminalWindowViewControllerTest, ClosingTheTabEndsItsShell)
{
    auto tab = fixture.openTab();
    NativeTerminalView& view = *tab->terminalView();
    typeIntoShell(view, QStringLiteral("echo pid=$$\r"));
    const QRegularExpression pidLine(
        QStringLiteral("^pid=(\\d+)$"), QRegularExpression::MultilineOption);
    ASSERT_TRUE(waitUntil([&] { return pidLine.match(screenText(view)).hasMatch(); }));
    const pid_t pid = pidLine.match(screenText(view)).captured(1).toInt();
    ASSERT_EQ(kill(pid, 0), 0);

    tab.reset();
    // Gone, or a zombie for whoever reaps it: either way no longer running.
    EXPECT_TRUE(waitUntil([&] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    }));
}

} // namespace
