#pragma once

#include "app/close_question.h"
#include "app/menu_command_responder.h"
#include "app/tabbing.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>

class MainMenu;
class QTabWidget;
class TerminalWindowViewController;
class HiddenTabSizing;

/// A top-level terminal window: a tab group whose tabs are the sessions' controllers. The tab
/// bar shows while the window has more than one tab, or always when the user asked for it.
/// The window is titled after its current tab. It deletes itself once closed; closing it closes
/// all its tabs, and closing its last tab closes it.
///
/// The window's own menu commands reach it along the responder chain.
class TerminalWindow : public QMainWindow, public MenuCommandResponder {
    Q_OBJECT
public:
    TerminalWindow(
        const MainMenu& mainMenu, TabbingMode tabbingMode, const QString& tabbingIdentifier);
    ~TerminalWindow() override;

    TabbingMode tabbingMode() const { return tabbingMode_; }
    void setTabbingMode(TabbingMode mode) { tabbingMode_ = mode; }
    QString tabbingIdentifier() const { return tabbingIdentifier_; }
    void setTabbingIdentifier(const QString& identifier) { tabbingIdentifier_ = identifier; }

    int tabCount() const;
    TerminalWindowViewController* tab(int index) const;
    QList<TerminalWindowViewController*> tabs() const;
    TerminalWindowViewController* currentTab() const;
    int currentTabIndex() const;

    /// Adds `tab` right after the current tab and makes it current.
    void addTab(TerminalWindowViewController* tab);
    void selectTab(int index);
    /// Zooms the font of all the window's tabs (see TerminalWindowViewController::fontZoomSteps).
    void setFontZoomSteps(int steps);
    /// Announces tabWillClose, removes the tab and releases it (ending its shell). Closes the
    /// window when it was the last tab.
    void closeTab(int index);
    /// Closes the tab as the user asked to: first asks when that would end a running program.
    void requestCloseTab(int index);
    /// The tabs that run a program other than an idle shell, in tab order.
    QList<BusyTab> busyTabs() const;
    /// Answers a close question; by default a message box over the window.
    void setCloseConfirmation(std::function<bool(const CloseQuestion&)> confirmation);
    /// Removes the tab without releasing it, so it can move to another window. Closes the
    /// window when it was the last tab.
    TerminalWindowViewController* takeTab(int index);

    bool tabBarVisible() const;

    bool performMenuCommand(MenuCommand command) override;

    void toggleTabBar();
    /// Shows a list of the window's tabs next to the tab bar; choosing one selects it.
    void toggleTabOverview();
    void toggleFullScreen();
    void minimizeWindow();
    /// Maximises the window, or gives it back its earlier size.
    void performZoom();
    void selectPreviousTab();
    void selectNextTab();

signals:
    /// `tab` is about to be closed and released.
    void tabWillClose(TerminalWindowViewController* tab);
    /// The window became the active window.
    void becameActive(TerminalWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TerminalWindowViewController* removeTab(int index);
    void releaseTab(int index);
    void closeIfEmpty();
    /// Moves the keyboard focus from the menu bar back to the current tab's terminal.
    void giveKeysToCurrentTab();
    void showTabTitle(TerminalWindowViewController* tab, const QString& title);
    void currentTabChanged();
    void updateTabBarVisibility();

    QTabWidget* tabWidget_;
    HiddenTabSizing* hiddenTabSizing_;
    TabbingMode tabbingMode_;
    QString tabbingIdentifier_;
    bool tabBarRequested_ = false;
    std::function<bool(const CloseQuestion&)> confirmClose_;
};
