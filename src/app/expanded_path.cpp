/*
 * Makes typed directory text absolute in three steps whose order matters: trim, expand the tilde,
 * then prefix the home directory to whatever still lacks a leading slash.
 */
#include "app/expanded_path.h"

#include "settings/path_expansion.h"

#include <QDir>

QString expandedPath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty()) {
        return QDir::homePath();
    }
    const QString expanded = expandTildePath(trimmed);
    if (expanded.startsWith(u'/')) {
        return expanded;
    }
    return QDir::homePath() + u'/' + expanded;
}
