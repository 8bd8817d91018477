/*
 * Holds terminal tabs in one window: adds, moves out and closes them, and keeps the title, focus
 * and font zoom in step. A tab leaves through removeTab, which cuts its signals to this window;
 * closing then deletes the tab, while takeTab hands it back alive. Questions about running
 * programs come earlier, in requestCloseTab for one tab and closeEvent for the whole window, so
 * closeTab itself does not ask. When closeTab or takeTab removes the last tab, the window closes
 * and is deleted. Tab signals and performMenuCommand drive the remaining methods.
 */
#include "app/terminal_window.h"

#include "app/hidden_tab_sizing.h"
#include "app/main_menu.h"
#include "app/mnemonic_escaping.h"
#include "editing/native_terminal_view.h"
#include "session/terminal_window_view_controller.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QTimer>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>

namespace {

const QString kInitialWindowTitle = QStringLiteral("Quillnest");
constexpr QSize kContentSize(1180, 760);

} // namespace

TerminalWindow::TerminalWindow(
    const MainMenu& mainMenu, TabbingMode tabbingMode, const QString& tabbingIdentifier)
    : tabWidget_(new QTabWidget(this)), hiddenTabSizing_(new HiddenTabSizing(tabWidget_)),
      tabbingMode_(tabbingMode), tabbingIdentifier_(tabbingIdentifier),
      confirmClose_([this](const CloseQuestion& question) { return askToClose(question, this); })
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kInitialWindowTitle);
    mainMenu.installIn(menuBar());
    menuBar()->installEventFilter(this);
    tabWidget_->setDocumentMode(true);
    tabWidget_->setTabsClosable(true);
    tabWidget_->setMovable(true);
    tabWidget_->tabBar()->setElideMode(Qt::ElideRight);
    setCentralWidget(tabWidget_);
    // The menu bar's height is added so that the area below it gets the full content size; the
    // menus must already be installed for the size hint to count them.
    resize(kContentSize + QSize(0, menuBar()->sizeHint().height()));
    updateTabBarVisibility();

    connect(tabWidget_, &QTabWidget::tabCloseRequested, this, &TerminalWindow::requestCloseTab);
    connect(tabWidget_, &QTabWidget::currentChanged, this, &TerminalWindow::currentTabChanged);
}

TerminalWindow::~TerminalWindow() = default;

int TerminalWindow::tabCount() const { return tabWidget_->count(); }

TerminalWindowViewController* TerminalWindow::tab(int index) const
{
    // Null for an index out of range, including the -1 that an empty tab widget gives as its
    // current index; callers rely on this.
    return qobject_cast<TerminalWindowViewController*>(tabWidget_->widget(index));
}

QList<TerminalWindowViewController*> TerminalWindow::tabs() const
{
    QList<TerminalWindowViewController*> result;
    for (int index = 0; index < tabCount(); ++index) {
        result.append(tab(index));
    }
    return result;
}

TerminalWindowViewController* TerminalWindow::currentTab() const
{
    return tab(tabWidget_->currentIndex());
}

int TerminalWindow::currentTabIndex() const { return tabWidget_->currentIndex(); }

void TerminalWindow::addTab(TerminalWindowViewController* tab)
{
    // A new tab, or one moved here, shows the window's zoom.
    if (const TerminalWindowViewController* current = currentTab())
        tab->setFontZoomSteps(current->fontZoomSteps());
    // The new tab goes right after the current one: with tab 2 current it lands at 3, and in an
    // empty window at -1 + 1 = 0.
    const int index = tabWidget_->insertTab(
        tabWidget_->currentIndex() + 1, tab, withEscapedMnemonics(tab->windowTitleText()));
    connect(tab, &TerminalWindowViewController::tabTitleChanged, this,
        [this, tab](const QString& title) { showTabTitle(tab, title); });
    // The steps are relative to the asking tab, and the result goes to all tabs: a request for +1
    // from a tab at 2 sets them all to 3.
    connect(tab, &TerminalWindowViewController::fontZoomRequested, this,
        [this, tab](int steps) { setFontZoomSteps(tab->fontZoomSteps() + steps); });
    connect(tab, &TerminalWindowViewController::fontZoomResetRequested, this,
        [this] { setFontZoomSteps(0); });
    hiddenTabSizing_->watch(tab);
    // A tab widget resizes only its current page, and a hidden page not before it is shown, so
    // the tab bar this tab may bring is laid out while the previous tab still shows: its terminal
    // (and the program in it) takes the smaller size at once, not when it is next selected.
    updateTabBarVisibility();
    // Layout requests are posted events; left in the queue, this one would be handled only after
    // the switch below.
    QCoreApplication::sendPostedEvents(tabWidget_, QEvent::LayoutRequest);
    tabWidget_->setCurrentIndex(index);
}

void TerminalWindow::setFontZoomSteps(int steps)
{
    for (TerminalWindowViewController* each : tabs())
        each->setFontZoomSteps(steps);
}

void TerminalWindow::selectTab(int index) { tabWidget_->setCurrentIndex(index); }

void TerminalWindow::closeTab(int index)
{
    releaseTab(index);
    closeIfEmpty();
}

void TerminalWindow::requestCloseTab(int index)
{
    TerminalWindowViewController* closing = tab(index);
    if (closing == nullptr) {
        return;
    }
    if (const std::optional<QString> program = closing->runningProgramName()) {
        // One busy tab is passed, so there is always a question to dereference below.
        const std::optional<CloseQuestion> question =
            closeQuestion(ClosingScope::Tab, {{closing->windowTitleText(), *program}});
        // The tab may have gone while the question was open.
        const QPointer<TerminalWindowViewController> guard(closing);
        // The confirmation must run first, since the guard can only tell afterwards whether the
        // tab survived it.
        if (!confirmClose_(*question) || guard == nullptr) {
            return;
        }
        // Tabs may have moved meanwhile: if tab 0 closed, a tab asked about at 2 is now at 1. A
        // tab that went to another window gives -1, for which releaseTab does nothing.
        index = tabWidget_->indexOf(closing);
    }
    closeTab(index);
}

QList<BusyTab> TerminalWindow::busyTabs() const
{
    QList<BusyTab> busy;
    for (TerminalWindowViewController* each : tabs()) {
        if (const std::optional<QString> program = each->runningProgramName()) {
            busy.append({each->windowTitleText(), *program});
        }
    }
    return busy;
}

void TerminalWindow::setCloseConfirmation(std::function<bool(const CloseQuestion&)> confirmation)
{
    // An empty function would throw when the next question is asked.
    confirmClose_ = std::move(confirmation);
}

void TerminalWindow::releaseTab(int index)
{
    TerminalWindowViewController* closing = tab(index);
    if (closing == nullptr) {
        return;
    }
    // Sent before the removal, so receivers still find the tab in this window.
    emit tabWillClose(closing);
    removeTab(index);
    // Later, not now: the tab's own event handlers may be on the stack (its close button, a key
    // its monitor is looking at).
    closing->deleteLater();
}

TerminalWindowViewController* TerminalWindow::takeTab(int index)
{
    // Qt does not delete the removed page but leaves it a child of the tab widget's stack. The
    // caller must give it a new parent, as addTab does, before this window is deleted, or the tab
    // goes with it.
    TerminalWindowViewController* taken = removeTab(index);
    closeIfEmpty();
    return taken;
}

TerminalWindowViewController* TerminalWindow::removeTab(int index)
{
    TerminalWindowViewController* removed = tab(index);
    if (removed == nullptr) {
        return nullptr;
    }
    // Otherwise a tab moved to another window would still change the titles and zoom here.
    disconnect(removed, nullptr, this, nullptr);
    tabWidget_->removeTab(index);
    updateTabBarVisibility();
    return removed;
}

void TerminalWindow::closeIfEmpty()
{
    if (tabCount() == 0) {
        // With no tabs left, closeEvent finds no busy program and accepts without a question.
        close();
    }
}

bool TerminalWindow::tabBarVisible() const { return tabBarRequested_ || tabCount() > 1; }

void TerminalWindow::updateTabBarVisibility() { tabWidget_->tabBar()->setVisible(tabBarVisible()); }

void TerminalWindow::showTabTitle(TerminalWindowViewController* tab, const QString& title)
{
    const int index = tabWidget_->indexOf(tab);
    // Only the tab text reads "&" as a mnemonic mark; the tooltip and window title take the title
    // unescaped.
    tabWidget_->setTabText(index, withEscapedMnemonics(title));
    tabWidget_->setTabToolTip(index, title);
    if (index == tabWidget_->currentIndex()) {
        setWindowTitle(title);
    }
}

void TerminalWindow::currentTabChanged()
{
    TerminalWindowViewController* current = currentTab();
    // Removing the last tab also changes the current index, and then there is nothing to show or
    // focus.
    if (current == nullptr) {
        return;
    }
    setWindowTitle(current->windowTitleText());
    current->terminalView()->setFocus();
}

// Returning false lets the responder chain carry the command on, in the end to the delegate. A
// handled command returns true even when it changes nothing, such as Toggle Tab Bar with several
// tabs, and so goes no further.
bool TerminalWindow::performMenuCommand(MenuCommand command)
{
    switch (command) {
    case MenuCommand::ToggleTabBar: toggleTabBar(); return true;
    case MenuCommand::ToggleTabOverview: toggleTabOverview(); return true;
    case MenuCommand::ToggleFullScreen: toggleFullScreen(); return true;
    case MenuCommand::MinimizeWindow: minimizeWindow(); return true;
    case MenuCommand::Zoom: performZoom(); return true;
    case MenuCommand::SelectPreviousTab: selectPreviousTab(); return true;
    case MenuCommand::SelectNextTab: selectNextTab(); return true;
    default: return false;
    }
}

void TerminalWindow::toggleTabBar()
{
    // With several tabs the bar is the only way to see them, so it stays.
    if (tabCount() > 1) {
        return;
    }
    tabBarRequested_ = !tabBarRequested_;
    updateTabBarVisibility();
}

void TerminalWindow::toggleTabOverview()
{
    auto* overview = new QMenu(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    overview->setAttribute(Qt::WA_DeleteOnClose);
    for (int index = 0; index < tabCount(); ++index) {
        QAction* entry = overview->addAction(withEscapedMnemonics(tab(index)->windowTitleText()));
        entry->setCheckable(true);
        entry->setChecked(index == currentTabIndex());
        // The tab may close or move away while the list is open.
        connect(entry, &QAction::triggered, this, [this, chosen = QPointer<QWidget>(tab(index))] {
            // The position is looked up when the entry is chosen; a tab that was deleted or left
            // this window gives -1 and the choice is ignored.
            const int position = tabWidget_->indexOf(chosen);
            if (position >= 0) {
                selectTab(position);
            }
        });
    }
    overview->popup(mapToGlobal(tabWidget_->geometry().topLeft()));
}

// Flipping just this flag keeps the maximized one, so a maximized window is maximized again after
// full screen.
void TerminalWindow::toggleFullScreen() { setWindowState(windowState() ^ Qt::WindowFullScreen); }

void TerminalWindow::minimizeWindow() { showMinimized(); }

void TerminalWindow::performZoom() { setWindowState(windowState() ^ Qt::WindowMaximized); }

void TerminalWindow::selectPreviousTab()
{
    if (tabCount() > 1) {
        // Adding the count keeps the sum from going negative, as % would keep the sign: from tab 0
        // of 3, (0 + 3 - 1) % 3 = 2.
        selectTab((currentTabIndex() + tabCount() - 1) % tabCount());
    }
}

void TerminalWindow::selectNextTab()
{
    if (tabCount() > 1) {
        selectTab((currentTabIndex() + 1) % tabCount());
    }
}

bool TerminalWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Escape from a menu leaves the menu bar holding the keys, waiting for a second Escape.
    // Nothing else here takes it there, so the keys go back to the terminal at once.
    if (watched == menuBar() && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
        // Deferred until the focus change is over, so that the check sees where the focus settled
        // and whether a menu opened.
        QTimer::singleShot(0, this, &TerminalWindow::giveKeysToCurrentTab);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TerminalWindow::giveKeysToCurrentTab()
{
    // An open menu needs the keys itself, and focus that has already left the menu bar must not be
    // pulled away from its new place.
    if (QApplication::activePopupWidget() != nullptr || !menuBar()->hasFocus()) {
        return;
    }
    if (TerminalWindowViewController* current = currentTab()) {
        current->terminalView()->setFocus(Qt::OtherFocusReason);
    }
}

void TerminalWindow::closeEvent(QCloseEvent* event)
{
    if (const std::optional<CloseQuestion> question =
            closeQuestion(ClosingScope::Window, busyTabs())) {
        // One question covers all busy tabs; refusing it leaves the window and its tabs untouched.
        if (!confirmClose_(*question)) {
            event->ignore();
            return;
        }
    }
    while (tabCount() > 0) {
        // releaseTab rather than closeTab, which would call close again from within this close
        // event once the last tab is gone.
        releaseTab(tabCount() - 1);
    }
    event->accept();
}

void TerminalWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // This event comes on losing activation as well as on gaining it; only gaining is reported.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        emit becameActive(this);
    }
}
