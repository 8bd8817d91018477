#pragma once

#include <QString>

/// Whether a font family of exactly this name is available to the process, from the system or
/// registered by the process itself. The font menu's markers, the need to install and the
/// outcome of an installation all use this one test.
bool isFontInstalled(const QString& family);
