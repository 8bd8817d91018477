#pragma once

#include <QFont>
#include <QString>

/// The font a terminal draws with: the installed family named exactly `name` at `pointSize`,
/// else the system monospaced font at that size, regular weight.
QFont terminalFont(const QString& name, double pointSize);
