#include "hosted/dropped_paths.h"

#include <QRegularExpression>

namespace hosted {

namespace {

QString shellQuoted(const QString& word)
{
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z0-9_@%+=:,./-]+$)"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString shellQuotedDrop(const QList<QUrl>& urls)
{
    QString typed;
    for (const QUrl& url : urls) {
        const QString word = url.isLocalFile() ? url.toLocalFile() : url.toString();
        if (!word.isEmpty())
            typed += shellQuoted(word) + QLatin1Char(' ');
    }
    return typed;
}

} // namespace hosted
