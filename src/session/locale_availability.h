#pragma once

#include <QString>

/// Whether the C library can load the locale `name` (such as "en_US.UTF-8") for character
/// classification, that is whether it is installed on this system.
bool localeIsInstalled(const QString& name);
