#pragma once

#include <QList>

class QMenu;
class QWidget;

/// Puts the list of open windows at the end of the Window menu, replacing the list shown
/// before: one entry per window, titled like it, checked for the active window; choosing an
/// entry brings that window to the front.
void showWindowList(QMenu* windowMenu, const QList<QWidget*>& windows, const QWidget* activeWindow);
