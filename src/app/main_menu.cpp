#include "app/main_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

MainMenu::MainMenu(QObject* delegate) : delegate_(delegate), responderChain_(delegate)
{
    std::map<QString, QMenu*> menusByTitle;
    for (const QString& title : mainMenuTitles()) {
        auto& menu = menus_.emplace_back(std::make_unique<QMenu>(title));
        menusByTitle[title] = menu.get();
        connect(menu.get(), &QMenu::aboutToShow, this,
            [this, menu = menu.get()] { emit aboutToShowMenu(menu); });
    }
    for (const MainMenuItem& item : mainMenuTable()) {
        QMenu* menu = menusByTitle.at(item.menu);
        if (item.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item.title);
        action->setObjectName(QString::fromLatin1(item.action));
        action->setShortcuts(item.keys);
        action->setShortcutContext(Qt::ApplicationShortcut);
        connect(action, &QAction::triggered, this, [this, &item] { trigger(item); });
        actions_[item.action] = action;
    }
}

MainMenu::~MainMenu() = default;

void MainMenu::installIn(QMenuBar* menuBar) const
{
    for (const auto& menu : menus_) {
        menuBar->addMenu(menu.get());
    }
}

QAction* MainMenu::action(const QByteArray& action) const
{
    const auto found = actions_.find(action);
    return found == actions_.end() ? nullptr : found->second;
}

QMenu* MainMenu::menu(const QString& title) const
{
    for (const auto& menu : menus_) {
        if (menu->title() == title) {
            return menu.get();
        }
    }
    return nullptr;
}

void MainMenu::trigger(const MainMenuItem& item) const
{
    if (item.target == MenuTarget::Delegate) {
        QMetaObject::invokeMethod(delegate_, item.action.constData());
    } else {
        responderChain_.send(item.action);
    }
}
