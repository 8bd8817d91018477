#pragma once

#include "app/main_menu_table.h"
#include "app/responder_chain.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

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
    /// Actions whose target is the delegate invoke the slot of that name on `delegate`; the
    /// others go along the responder chain, which ends at `delegate`.
    explicit MainMenu(QObject* delegate);
    ~MainMenu() override;

    /// Adds the top-level menus to `menuBar`, in order.
    void installIn(QMenuBar* menuBar) const;

    /// The item whose action is `action`, or null.
    QAction* action(const QByteArray& action) const;
    /// The top-level menu titled `title`, or null.
    QMenu* menu(const QString& title) const;
    /// The top-level menus, left to right.
    const std::vector<std::unique_ptr<QMenu>>& menus() const { return menus_; }

signals:
    /// A menu is about to open: the owner brings titles, check marks and enabled states up to
    /// date.
    void aboutToShowMenu(QMenu* menu);

private:
    void trigger(const MainMenuItem& item) const;

    QObject* delegate_;
    ResponderChain responderChain_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    std::map<QByteArray, QAction*> actions_;
};
