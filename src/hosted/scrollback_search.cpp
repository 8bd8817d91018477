#include "hosted/scrollback_search.h"

#include <algorithm>

#include "terminal/terminal.h"

namespace hosted {

void ScrollbackSearch::setQuery(const SearchQuery& query)
{
    query_ = query;
    const QString pattern =
        query.regularExpression ? query.text : QRegularExpression::escape(query.text);
    expression_.setPattern(pattern);
    expression_.setPatternOptions(query.caseSensitive ? QRegularExpression::NoPatternOption
                                                      : QRegularExpression::CaseInsensitiveOption);
    expression_.optimize();
}

bool ScrollbackSearch::isUsable() const { return !query_.text.isEmpty() && expression_.isValid(); }

void ScrollbackSearch::collectMatches(
    const term::Terminal& terminal, std::vector<term::SelectionRange>& out) const
{
    out.clear();
    if (line_.text.isEmpty())
        return;
    QRegularExpressionMatchIterator matches = expression_.globalMatch(line_.text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // An empty match (as "x*" gives between letters) covers no cell.
        if (match.capturedLength() == 0)
            continue;
        const term::AbsPos first = line_.cells[size_t(match.capturedStart())];
        const term::AbsPos last = line_.cells[size_t(match.capturedEnd() - 1)];
        const std::optional<term::LineView> view = terminal.line(last.line);
        const int width = view && view->cell(last.column).isWide() ? 2 : 1;
        out.push_back(term::SelectionRange{first, term::AbsPos{last.line, last.column + width}});
    }
}

std::optional<term::SelectionRange> ScrollbackSearch::find(const term::Terminal& terminal,
    term::AbsPos from, SearchDirection direction, int64_t stopLine) const
{
    if (!isUsable())
        return std::nullopt;
    const int64_t newest = terminal.screenTopLine() + terminal.rows() - 1;
    const int64_t oldest = std::max(terminal.firstRetainedLine(), std::min(stopLine, newest));
    int64_t line = std::clamp(from.line, oldest, newest);
    while (line >= oldest && line <= newest && line_.read(terminal, line)) {
        collectMatches(terminal, lineMatches_);
        if (direction == SearchDirection::Up) {
            const auto before = std::find_if(lineMatches_.rbegin(), lineMatches_.rend(),
                [&](const term::SelectionRange& match) { return match.start < from; });
            if (before != lineMatches_.rend())
                return *before;
            line = line_.firstLine - 1;
        } else {
            const auto after = std::find_if(lineMatches_.begin(), lineMatches_.end(),
                [&](const term::SelectionRange& match) { return from < match.start; });
            if (after != lineMatches_.end())
                return *after;
            line = line_.lastLine + 1;
        }
    }
    return std::nullopt;
}

std::vector<term::SelectionRange> ScrollbackSearch::matchesTouching(
    const term::Terminal& terminal, int64_t firstLine, int64_t lastLine) const
{
    std::vector<term::SelectionRange> found;
    if (!isUsable())
        return found;
    for (int64_t line = std::max(firstLine, terminal.firstRetainedLine());
         line <= lastLine && line_.read(terminal, line); line = line_.lastLine + 1) {
        collectMatches(terminal, lineMatches_);
        for (const term::SelectionRange& match : lineMatches_) {
            if (match.end.line >= firstLine && match.start.line <= lastLine)
                found.push_back(match);
        }
    }
    return found;
}

} // namespace hosted
