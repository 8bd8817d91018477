#pragma once

#include <QString>

#include <optional>

// The text rules that turn directories, file URLs and program-set titles into a tab's title and
// path-bar text. All are pure functions of their input and the user's home directory.

/// The path of a file URL ("file://host/Users/ann/My%20Files/" gives "/Users/ann/My Files"):
/// percent escapes decoded, scheme and host dropped, a trailing "/" removed. Any other text,
/// including URLs of other schemes, is returned unchanged.
QString pathFromFileUrl(const QString& value);

/// The text after the last "/", ignoring trailing "/" characters: "/" for the root path, the
/// whole text when it has no "/", empty for an empty text.
QString lastPathComponent(const QString& path);

/// The title a directory value gives: its last path component, else the value itself, else
/// "Terminal"; trimmed of blanks, tabs and line breaks.
QString folderTitle(const QString& expandedPath);

/// The path-bar text for a directory: trimmed, "/" when nothing is left, tilde-expanded.
QString normalizedPathBarText(const QString& value);

/// A program-set title reduced to a folder name where it ends in or is a path ("ann on mac:
/// ~/projects/app" gives "app"); other titles come back trimmed; a blank title gives "".
QString normalizeTitleToFolder(const QString& title);

/// The window and tab title: the folder title, followed by " (80x24)" when the size is known.
QString windowTitleText(
    const QString& directoryTitle, std::optional<int> columns, std::optional<int> rows);
