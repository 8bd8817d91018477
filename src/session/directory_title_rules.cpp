/*
 * Text rules for titles and the path bar, built from small steps that each take a string and
 * return a new one. Directory values and program-set titles both end in lastPathComponent(), after
 * tilde expansion where a path may start with "~". Input that does not fit a rule is mostly passed
 * through rather than rejected, so callers get usable text back.
 */
#include "session/directory_title_rules.h"

#include "settings/path_expansion.h"

#include <QUrl>

namespace {

bool isBlankOrTab(QChar character)
{
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

// Trims blanks and tabs only; line breaks stay.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrTab(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlankOrTab(text[end - 1])) {
        --end;
    }
    return text.mid(begin, end - begin);
}

// Tests single UTF-16 units, which is enough because every listed character lies in the basic
// plane; surrogate halves match none of the ranges and pass through.
bool isHiddenFromTitles(char16_t c)
{
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
        (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool startsLikePath(const QString& text) { return text.startsWith(u'/') || text.startsWith(u'~'); }

} // namespace

QString withoutControlCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar character : text) {
        if (!isHiddenFromTitles(character.unicode()))
            kept.append(character);
    }
    return kept;
}

QString cappedTitle(const QString& text)
{
    if (text.size() <= kMaximumTitleLength)
        return text;
    // A low surrogate at index 1024 has its high half at 1023, so the cut moves back to 1023 and
    // drops the pair whole.
    const qsizetype end =
        text[kMaximumTitleLength].isLowSurrogate() ? kMaximumTitleLength - 1 : kMaximumTitleLength;
    return text.left(end);
}

QString pathFromFileUrl(const QString& value)
{
    const QUrl url(value, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) {
        return value;
    }
    QString path = url.path(QUrl::FullyDecoded);
    // The size test keeps the root path "/" from becoming empty.
    if (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

QString lastPathComponent(const QString& path)
{
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == u'/') {
        --end;
    }
    if (end == 0) {
        return path.isEmpty() ? QString() : QStringLiteral("/");
    }
    // For "/a/b//" the loop leaves end at 4, the search from index 3 finds the slash at 2, and
    // mid(3, 1) gives "b". Without a slash the index is -1, so the text is taken from 0.
    const qsizetype slash = path.lastIndexOf(u'/', end - 1);
    return path.mid(slash + 1, end - slash - 1);
}

QString folderTitle(const QString& expandedPath)
{
    QString title = lastPathComponent(expandedPath);
    if (title.isEmpty()) {
        title = expandedPath;
    }
    if (title.isEmpty()) {
        title = QStringLiteral("Terminal");
    }
    return title.trimmed();
}

QString normalizedPathBarText(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("/") : expandTildePath(trimmed);
}

// Tries the text after the last colon as a path first, then the whole title. "/srv/a:b" has the
// tail "b", which is no path, so the whole title is used and gives "a:b"; "make: done" is no path
// either way and comes back trimmed.
QString normalizeTitleToFolder(const QString& title)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        return QString();
    }
    QString candidate;
    const qsizetype colon = trimmed.lastIndexOf(u':');
    if (colon >= 0) {
        // Line breaks are kept here, so a path that begins on a new line after the colon does not
        // count as the tail.
        const QString tail = trimmedOfBlanks(trimmed.mid(colon + 1));
        if (startsLikePath(tail)) {
            candidate = tail;
        }
    }
    if (candidate.isEmpty()) {
        if (!startsLikePath(trimmed)) {
            return trimmed;
        }
        candidate = trimmed;
    }
    const QString expanded = expandTildePath(candidate);
    const QString folder = lastPathComponent(expanded);
    return folder.isEmpty() ? expanded : folder;
}

QString windowTitleText(
    const QString& directoryTitle, std::optional<int> columns, std::optional<int> rows)
{
    if (!columns || !rows) {
        return directoryTitle;
    }
    // One multi-argument arg() call: a "%1" inside the title itself must stay as it is.
    return QStringLiteral("%1 (%2x%3)")
        .arg(directoryTitle, QString::number(*columns), QString::number(*rows));
}
