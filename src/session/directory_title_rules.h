#pragma once

#include <QString>

#include <optional>

// The text rules that turn directories, file URLs and program-set titles into a tab's title and
// path-bar text. All are pure functions of their input and the user's home directory.

/// The longest title a tab takes, in UTF-16 code units; a longer one is cut there.
inline constexpr qsizetype kMaximumTitleLength = 1024;

/// The text without the characters that must not reach a window title, a tab or the path bar:
/// C0 and C1 controls, DEL, the line and paragraph separators and the bidirectional embeddings,
/// overrides and isolates (U+202A-U+202E, U+2066-U+2069), which could make a title read as
/// something else.
QString withoutControlCharacters(const QString& text);

/// The text cut to kMaximumTitleLength, never inside a surrogate pair.
QString cappedTitle(const QString& text);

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
