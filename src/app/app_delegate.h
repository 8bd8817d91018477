#pragma once

#include "app/close_question.h"
#include "app/command_line.h"
#include "app/menu_command_responder.h"
#include "app/tabbing.h"
#include "preferences/preferences_window_controller.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct AppSettings;
class MainMenu;
class NativeTerminalView;
class QAction;
class QWidget;
class SettingsStore;
class TerminalWindow;
class TerminalWindowViewController;

/// The application's one delegate, alive for the whole run. It owns the main menu, opens and
/// places terminal windows and tabs, keeps the list of open tabs, routes the menu commands that
/// act on the active tab, and runs the one preferences window.
///
/// Menu commands reach it through performMenuCommand: the delegate's own items directly, and
/// responder-chain items that no widget handles at the end of the chain.
class AppDelegate : public QObject, public MenuCommandResponder {
    Q_OBJECT
public:
    explicit AppDelegate(SettingsStore& settingsStore);
    ~AppDelegate() override;

    /// Builds the main menu and opens the first terminal window, centred, in the expanded start
    /// directory, or as the command line's `options` ask.
    void openFirstWindow(const LaunchOptions& options = {});

    /// Every open tab's controller, in opening order; moving a tab to another window keeps its
    /// place.
    const std::vector<TerminalWindowViewController*>& windowControllers() const
    {
        return windowControllers_;
    }
    /// Open terminal windows, oldest first.
    QList<TerminalWindow*> terminalWindows() const;
    /// The terminal window that was active last, while it is open.
    TerminalWindow* mainWindow() const;
    MainMenu* mainMenu() const { return mainMenu_.get(); }
    PreferencesWindowController* preferencesWindowController() const
    {
        return preferencesWindowController_;
    }

    /// The current tab of the active window, or else of the main window.
    TerminalWindowViewController* activeTerminalController() const;
    /// The terminal view that has, or contains, the focus of the active window (or, with no
    /// active window, of the main window).
    NativeTerminalView* activeTerminalViewFromResponderChain() const;
    /// The directory a new tab or window starts in.
    QString directoryForNewSession() const;
    /// Puts `window`, about to be shown, 24 points right of and below the active window, kept
    /// on its screen; centred when there is no window to follow.
    void positionNewWindow(QWidget* window) const;
    /// Selects the tab at `index` (8 and above: the last tab) of the active window.
    void selectTab(int index);
    /// Brings the check marks, titles and enabled states of the menu items up to date.
    void validateMenuItems();
    /// Answers the question asked before closing ends running programs (`parent` is the window
    /// it is about); by default a message box.
    void setCloseConfirmation(
        std::function<bool(const CloseQuestion&, QWidget* parent)> confirmation);

    bool performMenuCommand(MenuCommand command) override;

    void openPreferences();
    /// Quits, after asking when that would end programs running in any tab.
    void terminate();
    void newTab();
    void newWindow();
    void closeTab();
    void undoUserInputEdit();
    void redoUserInputEdit();
    void selectUserInput();
    void togglePathBar();
    void moveTabToNewWindow();
    void mergeAllWindows();
    void raiseAllWindows();

private:
    TerminalWindowViewController* makeTerminalController(
        const QString& startupDirectory, const QStringList& command = {});
    TerminalWindow* makeTerminalWindow(TabbingMode tabbingMode, const QString& tabbingIdentifier);
    /// Places, registers and shows a new window holding `tab`.
    void openWindowWithTab(TerminalWindow* window, TerminalWindowViewController* tab);
    void forgetClosedTab(TerminalWindowViewController* tab);
    /// The active window when it is a terminal window, else the main window.
    TerminalWindow* activeTerminalWindow() const;
    /// Runs `terminalCommand` on the focused terminal view; when a text field has the focus
    /// instead, performs `textFieldCommand` on it; failing both, runs the command on the active
    /// tab's terminal view.
    void routeEditCommand(
        void (*terminalCommand)(NativeTerminalView&), MenuCommand textFieldCommand);
    void validateStandardItems();
    void preferencesSaved(const AppSettings& settings);

    SettingsStore& settingsStore_;
    std::vector<TerminalWindowViewController*> windowControllers_;
    QPointer<PreferencesWindowController> preferencesWindowController_;
    std::unique_ptr<MainMenu> mainMenu_;
    std::vector<QPointer<TerminalWindow>> terminalWindows_;
    QPointer<TerminalWindow> mainWindow_;
    std::function<bool(const CloseQuestion&, QWidget*)> confirmClose_ = askToClose;
    bool quitConfirmed_ = false;
};
