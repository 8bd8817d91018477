#include "app/window_list_menu.h"

#include "app/mnemonic_escaping.h"
#include "app/window_activation.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// Marks the actions that belong to the list, so the next update can remove exactly them.
constexpr char kWindowListProperty[] = "quillnestWindowList";

} // namespace

void showWindowList(QMenu* windowMenu, const QList<QWidget*>& windows, const QWidget* activeWindow)
{
    for (QAction* action : windowMenu->actions()) {
        if (action->property(kWindowListProperty).toBool()) {
            windowMenu->removeAction(action);
            action->deleteLater();
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    windowMenu->addSeparator()->setProperty(kWindowListProperty, true);
    for (QWidget* window : windows) {
        QAction* entry = windowMenu->addAction(withEscapedMnemonics(window->windowTitle()));
        entry->setProperty(kWindowListProperty, true);
        entry->setCheckable(true);
        entry->setChecked(window == activeWindow);
        // The window as context: the connection ends when the window goes.
        QObject::connect(
            entry, &QAction::triggered, window, [window] { bringWindowToFront(window); });
    }
}
