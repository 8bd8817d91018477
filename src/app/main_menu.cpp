/*
 * Builds menus and actions from the table once and routes each chosen command. The constructor
 * fills lookup maps by menu and by command; a triggered action calls perform, which uses the
 * recorded target to pick the delegate or the responder chain.
 */
#include "app/main_menu.h"

#include "app/menu_command_responder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MainMenu::MainMenu(MenuCommandResponder& delegate) : delegate_(delegate), responderChain_(delegate)
{
    for (const TopLevelMenu id : topLevelMenus()) {
        auto& menu = menus_.emplace_back(std::make_unique<QMenu>(menuTitle(id)));
        menusById_[id] = menu.get();
        connect(menu.get(), &QMenu::aboutToShow, this, [this, id] { emit aboutToShowMenu(id); });
    }
    for (const MainMenuItem& item : mainMenuTable()) {
        // The menus must already exist here, since at() throws for a menu the first loop did not
        // create.
        QMenu* menu = menusById_.at(item.menu);
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        const MenuCommand command = *item.command;
        QAction* action = menu->addAction(item.title);
        action->setShortcuts(item.keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, [this, command] { perform(command); });
        actions_[command] = action;
        targets_[command] = item.target;
    }
}

MainMenu::~MainMenu() = default;

void MainMenu::installIn(QMenuBar* menuBar) const
{
    for (const auto& menu : menus_) {
        // The menu bar does not take ownership; the menus belong to this object and can therefore
        // sit in several bars.
        menuBar->addMenu(menu.get());
    }
}

QAction* MainMenu::action(MenuCommand command) const { return actions_.at(command); }

QMenu* MainMenu::menu(TopLevelMenu menu) const { return menusById_.at(menu); }

bool MainMenu::perform(MenuCommand command) const
{
    // at() throws for a command that has no row in the table.
    if (targets_.at(command) == MenuTarget::Delegate) {
        return delegate_.performMenuCommand(command);
    }
    return responderChain_.send(command);
}
