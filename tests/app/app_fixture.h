#pragma once

#include "app/app_delegate.h"
#include "app/main_menu_table.h"
#include "settings/settings_store.h"
#include "temp_home.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class NativeTerminalView;
class TerminalWindow;
class TerminalWindowViewController;

/// A delegate over a private home and settings file, whose tabs run bash. launch() opens the
/// first window as the application does at start; the fixture closes everything afterwards.
class AppFixture : public ::testing::Test {
public:
    /// Waits until `window` is the application's active window.
    static bool waitUntilActive(QWidget* window);
    /// Waits until the tab's shell has drawn its prompt.
    static bool waitForPrompt(TerminalWindowViewController* tab);
    /// The text of the live screen's `row` in the tab's terminal.
    static QString screenLine(const NativeTerminalView* view, int row);
    /// The process id of the tab's shell.
    static int shellProcessId(const TerminalWindowViewController* tab);
    /// Releases the objects whose deletion was deferred to the event loop, as the application's
    /// own loop would; the tests' bounded waits only process ordinary events.
    static void runDeferredDeletes();
    /// Whether process `pid` has ended (gone, or a zombie that is no longer running).
    static bool processEnded(int pid);

protected:
    AppFixture();
    ~AppFixture() override;

    /// Runs the launch and waits until the first window is active and its shell has answered a
    /// first empty command line, so the start-up output (and any redraw for the window's size)
    /// is over before a test types.
    void launch();
    /// Triggers the main menu's item for `command`, as a click on it would.
    void trigger(MenuCommand command);

    TerminalWindow* activeTerminalWindow() const;

    TempHome home_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AppDelegate> delegate_;

private:
    std::optional<QByteArray> savedShell_;
};
