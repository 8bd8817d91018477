#pragma once

#include "settings/app_settings.h"

#include <QString>

#include <optional>

/// The directory a new tab or window starts in: the active tab's current directory, exactly as
/// last seen, when the settings ask for it and one is known; otherwise the expanded start
/// directory of the settings.
QString directoryForNewSession(
    const AppSettings& settings, const std::optional<QString>& activeTabDirectory);
