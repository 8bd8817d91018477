#pragma once

#include <QString>

/// Turns a directory as the user typed it into an absolute path: surrounding blanks and line
/// breaks are dropped, nothing at all means the home directory, a leading "~" or "~user" is
/// expanded, and a relative result is taken relative to the home directory (never to the
/// application's working directory). Whether the directory exists is not checked.
QString expandedPath(const QString& path);
