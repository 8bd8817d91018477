/*
 * Checks when closing a tab, a window or the whole application asks first, using real shells with
 * `sleep` as the running program. SetUp installs a confirmation callback that records the
 * question's text and returns answer_, so a test can first refuse and then consent by setting that
 * flag. Tests that type into a shell wait for its prompt first, and runSleep returns only once the
 * tab reports the program or the wait gives up.
 */
#include "app_fixture.h"

#include "app/close_question.h"
#include "app/terminal_window.h"
#include "editing/native_terminal_view.h"
#include "session/terminal_window_view_controller.h"
#include "wait_until.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// Records every question and answers each as told.
class CloseWithCareTest : public AppFixture {
protected:
    // Runs after AppFixture's constructor has made the delegate and before the test body opens a
    // window, so the callback is in place for the first close.
    void SetUp() override
    {
        delegate_->setCloseConfirmation([this](const CloseQuestion& question, QWidget*) {
            questions_.append(question.text);
            return answer_;
        });
    }

    // Starts `sleep` in the tab's shell and waits until it holds the terminal's foreground.
    static bool runSleep(TerminalWindowViewController* tab)
    {
        tab->terminalView()->sendBytes("sleep 30\r");
        return waitUntil([tab] { return tab->runningProgramName() == QStringLiteral("sleep"); });
    }

    // Runs the application's event loop until the application quits, or `milliseconds` pass.
    static bool quitsWithin(int milliseconds)
    {
        // Any non-zero status would do: it tells a loop stopped by the timer from one ended by a
        // quit, which returns 0.
        QTimer::singleShot(milliseconds, [] { QCoreApplication::exit(7); });
        return QApplication::exec() == 0;
    }

    // Grows over the whole test, so the size checks count all questions so far and an unchanged
    // size means that nothing was asked.
    QStringList questions_;
    bool answer_ = false;
};

TEST_F(CloseWithCareTest, AnIdleShellClosesAtOnceAndARunningProgramIsNamedFirst)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    trigger(MenuCommand::NewTab);
    ASSERT_EQ(window->tabCount(), 2);
    TerminalWindowViewController* busy = window->tab(1);
    ASSERT_TRUE(waitForPrompt(busy));
    // The shell itself does not count as a running program.
    EXPECT_EQ(busy->runningProgramName(), std::nullopt);
    ASSERT_TRUE(runSleep(busy));

    // Cancel keeps the tab and its program.
    trigger(MenuCommand::CloseTab);
    EXPECT_EQ(questions_, QStringList{"Close this tab? sleep is still running."});
    EXPECT_EQ(window->tabCount(), 2);

    answer_ = true;
    const QPointer<TerminalWindowViewController> closed(busy);
    trigger(MenuCommand::CloseTab);
    EXPECT_EQ(questions_.size(), 2);
    EXPECT_EQ(window->tabCount(), 1);

    // The remaining shell is idle: no question.
    window->requestCloseTab(0);
    // Still two: closing the idle tab added no question. It was the window's last tab, so the
    // window has gone from the delegate's list as well.
    EXPECT_EQ(questions_.size(), 2);
    EXPECT_TRUE(delegate_->terminalWindows().isEmpty());
}

TEST_F(CloseWithCareTest, ClosingAWindowAsksOnceForAllItsTabs)
{
    launch();
    TerminalWindow* window = activeTerminalWindow();
    trigger(MenuCommand::NewTab);
    trigger(MenuCommand::NewTab);
    ASSERT_EQ(window->tabCount(), 3);
    // Only the first and last tabs get a program. The middle one stays idle, which is why the
    // question speaks of 2 programs in a window of three tabs.
    ASSERT_TRUE(waitForPrompt(window->tab(0)) && waitForPrompt(window->tab(2)));
    ASSERT_TRUE(runSleep(window->tab(0)));
    ASSERT_TRUE(runSleep(window->tab(2)));

    // QWidget::close() returns false when the close is refused, here because answer_ is still
    // false.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(questions_, QStringList{"Close this window? 2 programs are still running."});
    EXPECT_EQ(window->tabCount(), 3);

    answer_ = true;
    // A QPointer becomes null when its object is destroyed, so after the deferred deletions have
    // run it shows that the window was really freed and not just hidden.
    const QPointer<TerminalWindow> closing(window);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(questions_.size(), 2);
    runDeferredDeletes();
    EXPECT_EQ(closing, nullptr);
}

TEST_F(CloseWithCareTest, QuitAsksOnceForTheWholeApplication)
{
    launch();
    trigger(MenuCommand::NewWindow);
    ASSERT_EQ(delegate_->terminalWindows().size(), 2);
    // Each of the two windows has one tab running `sleep`, so a single question with a count of 2
    // shows that quitting gathers the programs of all windows.
    for (TerminalWindowViewController* tab : delegate_->windowControllers()) {
        ASSERT_TRUE(waitForPrompt(tab));
        ASSERT_TRUE(runSleep(tab));
    }

    // Quit is queued so that it is triggered inside the event loop. Refused, it leaves the loop
    // running until the 500 ms timer stops it, and quitsWithin returns false.
    QTimer::singleShot(0, [this] { trigger(MenuCommand::Quit); });
    EXPECT_FALSE(quitsWithin(500));
    EXPECT_EQ(questions_, QStringList{"Quit Quillnest? 2 programs are still running."});

    answer_ = true;
    QTimer::singleShot(0, [this] { trigger(MenuCommand::Quit); });
    EXPECT_TRUE(quitsWithin(5000));
    EXPECT_EQ(questions_.size(), 2) << questions_.join(" | ").toStdString();
}

TEST_F(CloseWithCareTest, ACommandLineTabHasItsTitleAndAsksBeforeItsCommandEnds)
{
    LaunchOptions options;
    options.command = {QStringLiteral("sleep"), QStringLiteral("30")};
    options.title = QStringLiteral("Long job");
    // launch() cannot be used here: it waits for a shell prompt, and `sleep` prints none.
    delegate_->openFirstWindow(options);
    TerminalWindow* window = delegate_->terminalWindows().value(0);
    ASSERT_NE(window, nullptr);
    TerminalWindowViewController* tab = window->tab(0);
    EXPECT_TRUE(tab->windowTitleText().startsWith(QStringLiteral("Long job")))
        << tab->windowTitleText().toStdString();
    ASSERT_TRUE(waitUntil([tab] { return tab->runningProgramName() == QStringLiteral("sleep"); }));

    window->requestCloseTab(0);
    EXPECT_EQ(questions_, QStringList{"Close this tab? sleep is still running."});
    EXPECT_EQ(window->tabCount(), 1);
}

TEST_F(CloseWithCareTest, IdleShellsQuitWithoutAQuestion)
{
    launch();
    QTimer::singleShot(0, [this] { trigger(MenuCommand::Quit); });
    EXPECT_TRUE(quitsWithin(5000));
    EXPECT_TRUE(questions_.isEmpty());
}

} // namespace
