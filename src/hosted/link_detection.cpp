/*
 * Finds the link under a cell and decides whether a link's target may be opened. A hyperlink
 * carried by the cell itself wins; only without one is the cell's whole logical line read and
 * searched for URLs, each match being mapped from text offsets back to cells. A hyperlink's range
 * stays on one physical line, while a URL's may span several. Finding a link does not check its
 * target: that is a separate step, which callers have to take before opening it.
 */
#include "hosted/link_detection.h"

#include <QRegularExpression>

#include "hosted/logical_line.h"
#include "terminal/terminal.h"

namespace hosted {

namespace {

// A URL runs to the first blank, quote or angle bracket; the punctuation that usually ends the
// sentence around it is trimmed below.
const QRegularExpression& urlPattern()
{
    // Compiled on the first call and shared by later ones, since a lookup may search for every
    // cell the caller asks about.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:https?|ftp|file)://[^\s<>"'`]+|mailto:[^\s<>"'`]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Drops trailing sentence punctuation, and a closing bracket that the URL did not open.
qsizetype trimmedLength(QStringView url)
{
    qsizetype length = url.size();
    // Works from the end inwards, one character a turn, because punctuation and brackets may
    // alternate. For a match ending in "x_(y))." the full stop goes first, then one bracket, as
    // two close and one opens; the next is balanced and stays.
    while (length > 0) {
        const QChar last = url[length - 1];
        if (QStringLiteral(".,;:!?").contains(last)) {
            --length;
            continue;
        }
        const QChar open = last == u')' ? u'('
            : last == u']'              ? u'['
            : last == u'}'              ? u'{'
                                        : QChar();
        if (!open.isNull() && url.left(length).count(open) < url.left(length).count(last)) {
            --length;
            continue;
        }
        break;
    }
    return length;
}

std::optional<TerminalLink> hyperlinkAround(const term::Terminal& terminal, term::AbsPos cell)
{
    const std::optional<term::LineView> line = terminal.line(cell.line);
    if (!line)
        return std::nullopt;
    const uint16_t number = line->cell(cell.column).hyperlink();
    const term::Hyperlink* link = terminal.hyperlink(number);
    if (!link)
        return std::nullopt;
    // Widens the range over neighbours with the same number, on this physical line only. The
    // number goes into the result so that cells of the link elsewhere can still be recognised.
    int first = cell.column;
    while (first > 0 && line->cell(first - 1).hyperlink() == number)
        --first;
    int end = cell.column + 1;
    while (end < line->columns() && line->cell(end).hyperlink() == number)
        ++end;
    return TerminalLink{QString::fromStdString(link->uri),
        term::SelectionRange{term::AbsPos{cell.line, first}, term::AbsPos{cell.line, end}}, number};
}

} // namespace

std::optional<TerminalLink> linkAt(const term::Terminal& terminal, term::AbsPos cell)
{
    if (std::optional<TerminalLink> hyperlink = hyperlinkAround(terminal, cell))
        return hyperlink;
    LogicalLine line;
    if (!line.read(terminal, cell.line))
        return std::nullopt;
    QRegularExpressionMatchIterator matches = urlPattern().globalMatch(line.text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype start = match.capturedStart();
        const qsizetype length =
            trimmedLength(QStringView(line.text).mid(start, match.capturedLength()));
        if (length == 0)
            continue;
        // The list of cells runs parallel to the text, so an offset indexes both. The length must
        // not be 0 here, or the last index would fall before the match.
        const term::AbsPos first = line.cells[size_t(start)];
        const term::AbsPos last = line.cells[size_t(start + length - 1)];
        // Compares against the trimmed range, so a cell holding only the dropped punctuation is
        // not on the link.
        if (cell < first || last < cell)
            continue;
        // The end of the range is exclusive, so a wide last character needs two columns: one at
        // column 10 gives the end 12, a narrow one 11.
        const std::optional<term::LineView> lastLine = terminal.line(last.line);
        const int width = lastLine && lastLine->cell(last.column).isWide() ? 2 : 1;
        return TerminalLink{line.text.mid(start, length),
            term::SelectionRange{first, term::AbsPos{last.line, last.column + width}}, 0};
    }
    return std::nullopt;
}

std::optional<QUrl> openableUrl(const QString& target, const QString& localHostName)
{
    // Strict parsing rejects a malformed target instead of repairing it into some other URL.
    const QUrl url(target, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("file")) {
        const QString host = url.host();
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 &&
            host.compare(localHostName, Qt::CaseInsensitive) != 0) {
            return std::nullopt;
        }
        // The desktop's opener takes a file URL without the host it no longer needs.
        QUrl local = url;
        local.setHost(QString());
        return local;
    }
    // A list of what is allowed, so an unknown or missing scheme is refused.
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("ftp"), QStringLiteral("mailto")};
    if (!allowed.contains(scheme))
        return std::nullopt;
    return url;
}

} // namespace hosted
