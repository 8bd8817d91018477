/*
 * Chooses between the active tab's directory, returned untouched, and the start directory, which
 * passes through expandedPath and so becomes home when blank.
 */
#include "app/new_session_directory.h"

#include "app/expanded_path.h"

QString directoryForNewSession(
    const AppSettings& settings, const std::optional<QString>& activeTabDirectory)
{
    if (settings.newSessionDirectoryMode == QLatin1String(kUseActiveDirectoryMode) &&
        activeTabDirectory) {
        return *activeTabDirectory;
    }
    return expandedPath(settings.startupDirectory);
}
