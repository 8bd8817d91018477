/*
 * Opens the preferences window through its menu command, changes settings through its real
 * controls, and follows them into the store, the settings file and the open terminal views. The
 * window is found by way of the delegate, which holds one at a time and gives null once it is
 * closed. Closed windows and tabs are destroyed later, so the tests that depend on their being
 * gone run the deferred deletes first.
 */
#include "app_fixture.h"

#include "app/terminal_window.h"
#include "editing/native_terminal_view.h"
#include "preferences/preferences_window_controller.h"
#include "session/terminal_window_view_controller.h"
#include "settings/terminal_theme.h"
#include "wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QSettings>

namespace {

using PreferencesCommandTest = AppFixture;

// The fatal assertions leave only this helper, not the test that called it, so a caller carries on
// after a failure here.
void chooseTheme(PreferencesWindowController* preferences, const QString& theme)
{
    auto* themes = preferences->findChild<QComboBox*>(QStringLiteral("themePopUp"));
    ASSERT_NE(themes, nullptr);
    const int index = themes->findText(theme);
    ASSERT_GE(index, 0);
    themes->setCurrentIndex(index);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the signal
    // is sent by hand to imitate one.
    emit themes->activated(index);
}

TEST_F(PreferencesCommandTest, OneWindowBroughtForwardWithoutMoving)
{
    launch();
    trigger(MenuCommand::OpenPreferences);
    PreferencesWindowController* preferences = delegate_->preferencesWindowController();
    ASSERT_NE(preferences, nullptr);
    ASSERT_TRUE(waitUntilActive(preferences));
    preferences->move(40, 50);
    // The position is read back instead of assumed to be (40, 50), since the platform may adjust a
    // move.
    const QPoint moved = preferences->pos();
    // Takes the activation away from preferences, so that the second command has to bring the
    // window forward again.
    QApplication::setActiveWindow(delegate_->terminalWindows().front());

    trigger(MenuCommand::OpenPreferences);

    EXPECT_EQ(delegate_->preferencesWindowController(), preferences);
    EXPECT_EQ(preferences->pos(), moved);
    EXPECT_TRUE(waitUntilActive(preferences));
    // Only visible windows count, so one that is closed but not yet destroyed would not matter,
    // while a second open one would. Each match adds 1.
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        open +=
            qobject_cast<PreferencesWindowController*>(window) != nullptr && window->isVisible();
    }
    EXPECT_EQ(open, 1);
}

TEST_F(PreferencesCommandTest, ReopenedWindowShowsTheSettingsAsLastSaved)
{
    launch();
    trigger(MenuCommand::OpenPreferences);
    chooseTheme(delegate_->preferencesWindowController(), QStringLiteral("Nord"));
    delegate_->preferencesWindowController()->close();
    EXPECT_EQ(delegate_->preferencesWindowController(), nullptr);
    // The old window is destroyed before the command runs again, so the theme shown afterwards
    // must come from the saved settings.
    runDeferredDeletes();

    trigger(MenuCommand::OpenPreferences);

    PreferencesWindowController* reopened = delegate_->preferencesWindowController();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->findChild<QComboBox*>(QStringLiteral("themePopUp"))->currentText(),
        QStringLiteral("Nord"));
}

TEST_F(PreferencesCommandTest, SavingRecoloursAndRefontsEveryTabOfEveryWindow)
{
    launch();
    trigger(MenuCommand::NewWindow);
    ASSERT_EQ(delegate_->terminalWindows().size(), 2);
    const std::vector<TerminalWindowViewController*> tabs = delegate_->windowControllers();
    ASSERT_EQ(tabs.size(), 2u);
    // The two tabs must be in different windows, or the loop below would not show that settings
    // cross from one window to another.
    EXPECT_NE(tabs[0]->window(), tabs[1]->window());
    const double sizeBefore = store_->settings().fontSize;

    trigger(MenuCommand::OpenPreferences);
    PreferencesWindowController* preferences = delegate_->preferencesWindowController();
    chooseTheme(preferences, QStringLiteral("Dracula"));
    preferences->findChild<QAbstractButton*>(QStringLiteral("fontSizeLarger"))->click();

    const AppSettings saved = store_->settings();
    EXPECT_EQ(saved.theme, QStringLiteral("Dracula"));
    // Only growth is checked here, not the size of the step; the views and the file are then
    // compared with the exact saved value.
    EXPECT_GT(saved.fontSize, sizeBefore);
    for (TerminalWindowViewController* tab : tabs) {
        const NativeTerminalView* view = tab->terminalView();
        EXPECT_EQ(view->defaultForeground(), foreground(TerminalTheme::Dracula));
        EXPECT_EQ(view->defaultBackground(), background(TerminalTheme::Dracula));
        EXPECT_DOUBLE_EQ(view->terminalFont().pointSizeF(), saved.fontSize);
    }
    // Reads the values through a separate QSettings on the same file, which also pins the key
    // names they are stored under.
    QSettings file(store_->fileName(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("terminal.theme")).toString(), QStringLiteral("Dracula"));
    EXPECT_DOUBLE_EQ(file.value(QStringLiteral("terminal.fontSize")).toDouble(), saved.fontSize);
}

TEST_F(PreferencesCommandTest, AClosedTabNoLongerReceivesSettings)
{
    launch();
    trigger(MenuCommand::NewTab);
    TerminalWindowViewController* kept = delegate_->windowControllers().front();
    trigger(MenuCommand::CloseTab);
    ASSERT_EQ(delegate_->windowControllers(), std::vector{kept});
    // The closed tab is really gone before the theme changes, so anything still trying to pass
    // settings to it would reach a destroyed object.
    runDeferredDeletes();

    trigger(MenuCommand::OpenPreferences);
    chooseTheme(delegate_->preferencesWindowController(), QStringLiteral("Paper"));

    EXPECT_EQ(kept->terminalView()->defaultBackground(), background(TerminalTheme::Paper));
}

} // namespace
