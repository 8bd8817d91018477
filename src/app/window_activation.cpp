/*
 * Restores, shows, raises and activates a window, keeping its maximised or full-screen state.
 */
#include "app/window_activation.h"

#include <QWidget>

void bringWindowToFront(QWidget* window)
{
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    window->show();
    window->raise();
    window->activateWindow();
}
