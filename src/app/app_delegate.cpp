/*
 * Creates terminal windows and tabs, tracks them, and carries out menu commands on the active one.
 * openFirstWindow must run before the other commands, since it builds the menu that each terminal
 * window is constructed with. A new tab is a controller from makeTerminalController, placed either
 * in the active window or, through makeTerminalWindow and openWindowWithTab, in a new one. Windows
 * are tracked by QPointer and may vanish at any time, while tabs are tracked by raw pointers that
 * forgetClosedTab removes. Window signals keep mainWindow_ and the tab list current, and the
 * commands find their target through these.
 */
#include "app/app_delegate.h"

#include "app/expanded_path.h"
#include "app/main_menu.h"
#include "app/new_session_directory.h"
#include "app/responder_chain.h"
#include "app/tab_selection.h"
#include "app/terminal_window.h"
#include "app/window_activation.h"
#include "app/window_list_menu.h"
#include "app/window_placement.h"
#include "editing/native_terminal_view.h"
#include "pty/session_ending.h"
#include "session/terminal_window_view_controller.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

AppDelegate::AppDelegate(SettingsStore& settingsStore) : settingsStore_(settingsStore) {}

AppDelegate::~AppDelegate()
{
    // Closing windows moves the focus; the menu must not be validated against tabs being released.
    disconnect(qApp, nullptr, this, nullptr);
    // Windows are top-level widgets without a parent; releasing them ends their tabs' shells.
    for (const QPointer<TerminalWindow>& window : terminalWindows_) {
        // A window destroyed earlier has left a null pointer here, and deleting null does nothing.
        // The menu is a member, so it outlives the windows that were constructed with it.
        delete window.data();
    }
    delete preferencesWindowController_.data();
    // Their sessions were asked to end; what ignores that is killed within one grace period.
    pty::waitForEndingSessions();
}

void AppDelegate::openFirstWindow(const LaunchOptions& options)
{
    QApplication::setQuitOnLastWindowClosed(true);
    mainMenu_ = std::make_unique<MainMenu>(*this);
    // The states are refreshed just before a menu appears, because things like the path bar or the
    // number of tabs can change without a change of focus.
    connect(mainMenu_.get(), &MainMenu::aboutToShowMenu, this, [this](TopLevelMenu menu) {
        validateMenuItems();
        if (menu == TopLevelMenu::Window) {
            // The list needs a name so that begin and end below come from the same object. It is
            // copied element by element because a list of derived pointers does not convert to a
            // list of QWidget pointers.
            const QList<TerminalWindow*> open = terminalWindows();
            showWindowList(mainMenu_->menu(TopLevelMenu::Window),
                QList<QWidget*>(open.begin(), open.end()), QApplication::activeWindow());
        }
    });
    // Keyboard shortcuts of disabled items do not fire, so the states follow the active window.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &AppDelegate::validateMenuItems);
    // No focus change has happened yet, so the first states are set by hand.
    validateMenuItems();

    TerminalWindowViewController* tab = makeTerminalController(
        options.workingDirectory.value_or(expandedPath(settingsStore_.settings().startupDirectory)),
        options.command);
    if (options.title) {
        tab->pinTitle(*options.title);
    }
    openWindowWithTab(
        makeTerminalWindow(TabbingMode::Preferred, QString::fromLatin1(kMergedWindowsGroup)), tab);
}

// Skips destroyed windows and those without tabs, such as one whose tabs have all been merged into
// another. The result is a separate list, so callers may open, empty or close windows while they
// go through it.
QList<TerminalWindow*> AppDelegate::terminalWindows() const
{
    QList<TerminalWindow*> windows;
    for (const QPointer<TerminalWindow>& window : terminalWindows_) {
        if (window != nullptr && window->tabCount() > 0) {
            windows.append(window);
        }
    }
    return windows;
}

// Returns null when the last active window is gone, hidden or without tabs; it does not look for
// another window.
TerminalWindow* AppDelegate::mainWindow() const
{
    return mainWindow_ != nullptr && mainWindow_->isVisible() && mainWindow_->tabCount() > 0
        ? mainWindow_.data()
        : nullptr;
}

// When the preferences window is active the cast gives null, so commands go to the terminal window
// used before it.
TerminalWindow* AppDelegate::activeTerminalWindow() const
{
    auto* key = qobject_cast<TerminalWindow*>(QApplication::activeWindow());
    return key != nullptr && key->tabCount() > 0 ? key : mainWindow();
}

TerminalWindowViewController* AppDelegate::activeTerminalController() const
{
    TerminalWindow* window = activeTerminalWindow();
    return window == nullptr ? nullptr : window->currentTab();
}

// Climbs from the focused widget through its parents, so focus on a child inside a terminal view
// also counts. Returns null when nothing has the focus or when it lies outside a terminal view, as
// in a text field; routeEditCommand relies on this to tell the two apart.
NativeTerminalView* AppDelegate::activeTerminalViewFromResponderChain() const
{
    QWidget* window = QApplication::activeWindow();
    if (window == nullptr) {
        window = mainWindow();
    }
    if (window == nullptr) {
        return nullptr;
    }
    for (QWidget* responder = window->focusWidget(); responder != nullptr;
         responder = responder->parentWidget()) {
        if (auto* view = dynamic_cast<NativeTerminalView*>(responder)) {
            return view;
        }
    }
    return nullptr;
}

QString AppDelegate::directoryForNewSession() const
{
    TerminalWindowViewController* active = activeTerminalController();
    // The leading :: is needed because the member function of the same name would otherwise hide
    // the free one.
    return ::directoryForNewSession(settingsStore_.settings(),
        active == nullptr ? std::nullopt : active->currentWorkingDirectoryPath());
}

// Follows the active window, then the main window, then any other visible window that holds a tab.
// Without an anchor the window is centred on the primary screen, and without a screen either it
// stays where it is.
void AppDelegate::positionNewWindow(QWidget* window) const
{
    QWidget* anchor = QApplication::activeWindow();
    if (anchor == nullptr) {
        anchor = mainWindow();
    }
    if (anchor == nullptr) {
        // The loop does not stop at the first match, so the visible window of the most recently
        // registered tab wins.
        for (TerminalWindowViewController* tab : windowControllers_) {
            QWidget* other = tab->window();
            if (other != window && other->isVisible()) {
                anchor = other;
            }
        }
    }
    QScreen* screen = anchor != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QSize size = window->frameGeometry().size();
    if (anchor == nullptr) {
        if (screen != nullptr) {
            window->move(centredWindowPosition(size, screen->availableGeometry()));
        }
        return;
    }
    const std::optional<QRect> visibleArea =
        screen != nullptr ? std::optional(screen->availableGeometry()) : std::nullopt;
    window->move(cascadedWindowPosition(anchor->frameGeometry(), size, visibleArea));
}

TerminalWindowViewController* AppDelegate::makeTerminalController(
    const QString& startupDirectory, const QStringList& command)
{
    return new TerminalWindowViewController(settingsStore_, startupDirectory, command);
}

// Creates an empty window and records it in terminalWindows_. The window has no parent, so the
// destructor deletes it if it still exists then. The caller must add a tab, since
// terminalWindows() leaves out windows without one.
TerminalWindow* AppDelegate::makeTerminalWindow(
    TabbingMode tabbingMode, const QString& tabbingIdentifier)
{
    auto* window = new TerminalWindow(*mainMenu_, tabbingMode, tabbingIdentifier);
    window->setCloseConfirmation([this, window](const CloseQuestion& question) {
        // Both members are read when the question comes up, so a handler set later also applies to
        // windows already open, and once quitting is confirmed no window asks again.
        return quitConfirmed_ || confirmClose_(question, window);
    });
    connect(window, &TerminalWindow::tabWillClose, this, &AppDelegate::forgetClosedTab);
    connect(window, &TerminalWindow::becameActive, this,
        [this](TerminalWindow* active) { mainWindow_ = active; });
    // Entries of destroyed windows are dropped here, so the list does not grow with each window
    // ever opened. Readers still have to skip null entries left since the last call.
    std::erase_if(
        terminalWindows_, [](const QPointer<TerminalWindow>& open) { return open == nullptr; });
    terminalWindows_.emplace_back(window);
    return window;
}

// The tab goes in first, so the window has its content before its size is used for placing it, and
// it is placed before it is brought to the front.
void AppDelegate::openWindowWithTab(TerminalWindow* window, TerminalWindowViewController* tab)
{
    window->addTab(tab);
    positionNewWindow(window);
    // A tab moved from another window is already registered and keeps its place: after moving B,
    // the list A, B, C is unchanged. Adding it again would make settings apply to it twice.
    if (std::find(windowControllers_.begin(), windowControllers_.end(), tab) ==
        windowControllers_.end()) {
        windowControllers_.push_back(tab);
    }
    bringWindowToFront(window);
}

// The list holds raw pointers that preferencesSaved and positionNewWindow dereference, so a tab
// has to leave it before it is destroyed.
void AppDelegate::forgetClosedTab(TerminalWindowViewController* tab)
{
    std::erase(windowControllers_, tab);
}

// Adds the tab to the active window only if that is a terminal window. With the preferences window
// or nothing active it opens a new window, although the start directory may still come from the
// main window's tab.
void AppDelegate::newTab()
{
    TerminalWindowViewController* tab = makeTerminalController(directoryForNewSession());
    auto* key = qobject_cast<TerminalWindow*>(QApplication::activeWindow());
    if (key == nullptr) {
        openWindowWithTab(
            makeTerminalWindow(TabbingMode::Preferred, QString::fromLatin1(kMergedWindowsGroup)),
            tab);
        return;
    }
    // The controller was created just above, so unlike in openWindowWithTab no search for a
    // duplicate is needed.
    windowControllers_.push_back(tab);
    key->addTab(tab);
    bringWindowToFront(key);
}

void AppDelegate::newWindow()
{
    TerminalWindowViewController* tab = makeTerminalController(directoryForNewSession());
    // Until the timer below fires, the window has an identifier of its own and tabbing is
    // disallowed, so mergeAllWindows passes over it.
    TerminalWindow* window =
        makeTerminalWindow(TabbingMode::Disallowed, newDetachedTabbingIdentifier());
    openWindowWithTab(window, tab);
    // The window first appears on its own; only after this event does it join the common group,
    // so later New Tab and Merge All Windows treat it like any other.
    QTimer::singleShot(0, window, [window] {
        // The window is the timer's context object, so if it is destroyed first, this call is
        // dropped and the captured pointer is not used.
        window->setTabbingMode(TabbingMode::Preferred);
        window->setTabbingIdentifier(QString::fromLatin1(kMergedWindowsGroup));
    });
}

// Acts only on the active window and does not fall back to the main window. A terminal window is
// asked to close its current tab; another kind of window, such as preferences, is closed whole.
void AppDelegate::closeTab()
{
    QWidget* key = QApplication::activeWindow();
    if (auto* window = qobject_cast<TerminalWindow*>(key)) {
        window->requestCloseTab(window->currentTabIndex());
    } else if (key != nullptr) {
        key->close();
    }
}

// Returns whether the command belongs to the delegate, not whether it had an effect: selectTab may
// find no window and the result is still true.
bool AppDelegate::performMenuCommand(MenuCommand command)
{
    switch (command) {
    case MenuCommand::OpenPreferences: openPreferences(); return true;
    case MenuCommand::Quit: terminate(); return true;
    case MenuCommand::NewTab: newTab(); return true;
    case MenuCommand::NewWindow: newWindow(); return true;
    case MenuCommand::CloseTab: closeTab(); return true;
    case MenuCommand::UndoUserInputEdit: undoUserInputEdit(); return true;
    case MenuCommand::RedoUserInputEdit: redoUserInputEdit(); return true;
    case MenuCommand::SelectUserInput: selectUserInput(); return true;
    case MenuCommand::TogglePathBar: togglePathBar(); return true;
    case MenuCommand::SelectTab1:
    case MenuCommand::SelectTab2:
    case MenuCommand::SelectTab3:
    case MenuCommand::SelectTab4:
    case MenuCommand::SelectTab5:
    case MenuCommand::SelectTab6:
    case MenuCommand::SelectTab7:
    case MenuCommand::SelectTab8:
    // The dereference needs tabIndexOfCommand to return an index for each of the nine commands
    // listed here, so a new case must be added there too.
    case MenuCommand::SelectLastTab: selectTab(*tabIndexOfCommand(command)); return true;
    case MenuCommand::MoveTabToNewWindow: moveTabToNewWindow(); return true;
    case MenuCommand::MergeAllWindows: mergeAllWindows(); return true;
    case MenuCommand::BringAllToFront: raiseAllWindows(); return true;
    // A terminal window's or a text field's own commands: with none of them on the responder
    // chain, there is nothing to act on.
    case MenuCommand::Cut:
    case MenuCommand::Copy:
    case MenuCommand::Paste:
    case MenuCommand::ToggleTabBar:
    case MenuCommand::ToggleTabOverview:
    case MenuCommand::ToggleFullScreen:
    case MenuCommand::MinimizeWindow:
    case MenuCommand::Zoom:
    case MenuCommand::SelectPreviousTab:
    case MenuCommand::SelectNextTab: return false;
    }
    // Reached only by a value that is not among the cases. Leaving out a default lets compilers
    // warn when a new command has no case.
    return false;
}

void AppDelegate::selectTab(int index)
{
    TerminalWindow* window = activeTerminalWindow();
    if (window == nullptr) {
        return;
    }
    // An empty result means there is no tab to select, and the window is then not raised either.
    const std::optional<int> target = tabIndexToSelect(index, window->tabCount());
    if (!target) {
        return;
    }
    window->selectTab(*target);
    bringWindowToFront(window);
}

// The order of the three attempts matters. With the cursor in a preferences text field, the first
// finds no terminal view and the second edits the field; trying the active tab earlier would
// change the main window's terminal instead. Only lambdas without captures convert to the function
// pointer.
void AppDelegate::routeEditCommand(
    void (*terminalCommand)(NativeTerminalView&), MenuCommand textFieldCommand)
{
    if (NativeTerminalView* view = activeTerminalViewFromResponderChain()) {
        terminalCommand(*view);
        return;
    }
    QWidget* key = QApplication::activeWindow();
    if (key != nullptr && ResponderChain::sendFrom(key->focusWidget(), textFieldCommand)) {
        return;
    }
    if (TerminalWindowViewController* active = activeTerminalController()) {
        terminalCommand(*active->terminalView());
    }
}

void AppDelegate::undoUserInputEdit()
{
    routeEditCommand(
        [](NativeTerminalView& view) { view.undoUserEdit(); }, MenuCommand::UndoUserInputEdit);
}

void AppDelegate::redoUserInputEdit()
{
    routeEditCommand(
        [](NativeTerminalView& view) { view.redoUserEdit(); }, MenuCommand::RedoUserInputEdit);
}

void AppDelegate::selectUserInput()
{
    routeEditCommand([](NativeTerminalView& view) { view.selectCurrentUserInput(); },
        MenuCommand::SelectUserInput);
}

void AppDelegate::togglePathBar()
{
    if (TerminalWindowViewController* active = activeTerminalController()) {
        active->setPathBarVisible(!active->pathBarVisible());
    }
}

void AppDelegate::openPreferences()
{
    // At most one preferences window is tracked at a time; asking again brings the existing one
    // forward with whatever has been typed into it.
    if (preferencesWindowController_ != nullptr) {
        bringWindowToFront(preferencesWindowController_);
        return;
    }
    // The save callback is not tied to this object by a Qt connection, so it checks a guarded
    // pointer before it calls back.
    QPointer<AppDelegate> self(this);
    auto* preferences = new PreferencesWindowController(
        settingsStore_.settings(), [self](const AppSettings& settings) {
            if (self != nullptr) {
                self->preferencesSaved(settings);
            }
        });
    connect(preferences, &PreferencesWindowController::closing, this, [self, preferences] {
        // The window is still emitting its signal here, so deleting it at once would destroy it in
        // the middle of its own call. The pointer is cleared now, not when the deletion happens,
        // so that opening preferences again in between builds a new window.
        preferences->deleteLater();
        if (self != nullptr) {
            self->preferencesWindowController_ = nullptr;
        }
    });
    preferencesWindowController_ = preferences;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        preferences->move(centredWindowPosition(
            preferences->frameGeometry().size(), screen->availableGeometry()));
    }
    bringWindowToFront(preferences);
}

void AppDelegate::preferencesSaved(const AppSettings& settings)
{
    // The store has to be updated first: applyCurrentSettings takes no argument, and the tabs were
    // constructed with this same store.
    settingsStore_.setSettings(settings);
    for (TerminalWindowViewController* tab : windowControllers_) {
        tab->applyCurrentSettings();
    }
}

// Collects the busy tabs of all windows so that one question covers them together. If
// closeQuestion returns nothing, no question is asked; if the user declines, nothing has changed
// and windows keep asking for themselves.
void AppDelegate::terminate()
{
    QList<BusyTab> busy;
    for (TerminalWindow* window : terminalWindows()) {
        busy.append(window->busyTabs());
    }
    if (const std::optional<CloseQuestion> question =
            closeQuestion(ClosingScope::Application, busy)) {
        if (!confirmClose_(*question, QApplication::activeWindow())) {
            return;
        }
    }
    // Quitting closes every window, and none asks again.
    quitConfirmed_ = true;
    // The flag above must be set before this call, since each window's close confirmation reads
    // it.
    QCoreApplication::quit();
}

// The handler must be callable, because it is invoked without a test and an empty std::function
// throws when called. It returns true to go ahead with closing.
void AppDelegate::setCloseConfirmation(
    std::function<bool(const CloseQuestion&, QWidget* parent)> confirmation)
{
    confirmClose_ = std::move(confirmation);
}

void AppDelegate::moveTabToNewWindow()
{
    TerminalWindow* source = activeTerminalWindow();
    // Moving the only tab would leave an empty window behind just to open an equal one, so at
    // least two are required.
    if (source == nullptr || source->tabCount() < 2) {
        return;
    }
    TerminalWindowViewController* tab = source->takeTab(source->currentTabIndex());
    openWindowWithTab(
        makeTerminalWindow(TabbingMode::Preferred, QString::fromLatin1(kMergedWindowsGroup)), tab);
}

// Moves the tabs of the other windows into the active one, oldest window first. With A in the
// target and B, C and D in two others, the result is A, B, C, D. Windows that disallow tabbing
// keep their tabs.
void AppDelegate::mergeAllWindows()
{
    TerminalWindow* target = activeTerminalWindow();
    if (target == nullptr) {
        return;
    }
    TerminalWindowViewController* current = target->currentTab();
    for (TerminalWindow* window : terminalWindows()) {
        if (window == target || window->tabbingMode() == TabbingMode::Disallowed) {
            continue;
        }
        // Taking index 0 each time keeps the tabs in order, since the rest move down by one after
        // each removal.
        while (window->tabCount() > 0) {
            target->addTab(window->takeTab(0));
        }
    }
    // Selects the tab that was current before the merge again, looked up by pointer after all the
    // tabs have been added.
    target->selectTab(target->tabs().indexOf(current));
    bringWindowToFront(target);
}

void AppDelegate::raiseAllWindows()
{
    // Remembered before the loop because raising the windows can change which one is active. It
    // may be the preferences window, which is then put back on top as well.
    QWidget* key = QApplication::activeWindow();
    for (TerminalWindow* window : terminalWindows()) {
        bringWindowToFront(window);
    }
    if (key != nullptr) {
        bringWindowToFront(key);
    }
}

void AppDelegate::validateMenuItems()
{
    // Callers may ask for this before openFirstWindow has built the menu. The check also covers
    // validateStandardItems, which uses the menu without testing it.
    if (mainMenu_ == nullptr) {
        return;
    }
    QAction* pathBar = mainMenu_->action(MenuCommand::TogglePathBar);
    TerminalWindowViewController* active = activeTerminalController();
    pathBar->setCheckable(true);
    pathBar->setChecked(active != nullptr && active->pathBarVisible());
    pathBar->setEnabled(active != nullptr);
    validateStandardItems();
}

void AppDelegate::validateStandardItems()
{
    // Looks at the active window alone, without falling back to the main window, so with
    // preferences in front the titles read Show Tab Bar and Enter Full Screen.
    auto* window = qobject_cast<TerminalWindow*>(QApplication::activeWindow());
    QAction* tabBar = mainMenu_->action(MenuCommand::ToggleTabBar);
    tabBar->setText(window != nullptr && window->tabBarVisible() ? QStringLiteral("Hide Tab Bar")
                                                                 : QStringLiteral("Show Tab Bar"));
    // The item is disabled from two tabs on; with one tab, or no active terminal window, it stays
    // enabled.
    tabBar->setEnabled(window == nullptr || window->tabCount() < 2);
    QAction* fullScreen = mainMenu_->action(MenuCommand::ToggleFullScreen);
    fullScreen->setText(window != nullptr && window->isFullScreen()
            ? QStringLiteral("Exit Full Screen")
            : QStringLiteral("Enter Full Screen"));
}
