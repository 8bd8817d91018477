#pragma once

class QWidget;

/// Shows `window` (restoring it when minimised), raises it above the others and makes it the
/// active window.
void bringWindowToFront(QWidget* window);
