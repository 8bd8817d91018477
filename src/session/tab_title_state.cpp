/*
 * Turns paths and titles from the shell into one cleaned, capped title. The folder title and the
 * pinned title are kept apart, so directory changes go on updating the folder behind a pin, and
 * windowTitle() picks between them on each call.
 */
#include "session/tab_title_state.h"

#include "session/directory_title_rules.h"
#include "settings/path_expansion.h"

namespace {

std::optional<int> positiveCount(int count)
{
    return count > 0 ? std::optional<int>(count) : std::nullopt;
}

} // namespace

void TabTitleState::setTerminalSize(int columns, int rows)
{
    terminalColumns_ = positiveCount(columns);
    terminalRows_ = positiveCount(rows);
}

std::optional<QString> TabTitleState::updateFromPathLikeValue(const QString& value)
{
    const QString expanded = expandTildePath(pathFromFileUrl(value));
    // The directory stays as the system names it; only what is shown is cleaned.
    currentDirectoryTitle_ = cappedTitle(withoutControlCharacters(folderTitle(expanded)));
    // A relative result has already changed the folder title, but the last absolute directory
    // stays.
    if (!expanded.startsWith(u'/')) {
        return std::nullopt;
    }
    currentWorkingDirectoryPath_ = expanded;
    return withoutControlCharacters(expanded);
}

void TabTitleState::applyProgramTitle(const QString& title)
{
    const QString folder = normalizeTitleToFolder(withoutControlCharacters(title));
    if (!folder.isEmpty()) {
        currentDirectoryTitle_ = cappedTitle(folder.trimmed());
        // The pin ends only here, inside the check, so a title that reduces to nothing leaves it
        // in place.
        pinnedTitle_.reset();
    }
}

void TabTitleState::pinTitle(const QString& title)
{
    const QString cleaned = withoutControlCharacters(title).trimmed();
    if (!cleaned.isEmpty()) {
        pinnedTitle_ = cappedTitle(cleaned);
    }
}

QString TabTitleState::windowTitle() const
{
    return windowTitleText(
        pinnedTitle_.value_or(currentDirectoryTitle_), terminalColumns_, terminalRows_);
}
