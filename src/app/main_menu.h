#pragma once

#include "app/main_menu_table.h"
#include "app/responder_chain.h"

#include <QObject>

#include <map>
#include <memory>
#include <vector>

class MenuCommandResponder;
class QAction;
class QMenu;
class QMenuBar;

/// The application's one main menu, built from mainMenuTable(). Every terminal window shows it
/// in its menu bar; the menus and actions are shared, so a check mark or an enabled state set
/// once shows in every window. Shortcuts are application-wide, so they also work while the
/// preferences window is active.
class MainMenu : public QObject {
    Q_OBJECT
public:
    /// Commands whose target is the delegate go to `delegate`; the others go along the
    /// responder chain, which ends at `delegate`.
    explicit MainMenu(MenuCommandResponder& delegate);
    ~MainMenu() override;

    /// Adds the top-level menus to `menuBar`, in order.
    void installIn(QMenuBar* menuBar) const;

    /// The item that performs `command`.
    QAction* action(MenuCommand command) const;
    /// The top-level menu `menu`.
    QMenu* menu(TopLevelMenu menu) const;
    /// The top-level menus, left to right.
    const std::vector<std::unique_ptr<QMenu>>& menus() const { return menus_; }

    /// Sends `command` to its target, as choosing its item does. Returns whether a responder
    /// performed it.
    bool perform(MenuCommand command) const;

signals:
    /// A menu is about to open: the owner brings titles, check marks and enabled states up to
    /// date.
    void aboutToShowMenu(TopLevelMenu menu);

private:
    MenuCommandResponder& delegate_;
    ResponderChain responderChain_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    std::map<TopLevelMenu, QMenu*> menusById_;
    std::map<MenuCommand, QAction*> actions_;
    std::map<MenuCommand, MenuTarget> targets_;
};
