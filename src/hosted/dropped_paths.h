#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace hosted {

/// What dropping `urls` on a terminal types: each local file as its path, anything else as its
/// URL, quoted for a POSIX shell where it needs quoting ('it'\''s here'), separated by blanks and
/// followed by one, so the next word can be typed at once.
QString shellQuotedDrop(const QList<QUrl>& urls);

} // namespace hosted
