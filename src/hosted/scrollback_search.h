#pragma once

#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "hosted/logical_line.h"
#include "terminal/selection.h"

namespace term {
class Terminal;
}

namespace hosted {

/// What the find bar looks for.
struct SearchQuery {
    QString text;
    bool caseSensitive = false;
    bool regularExpression = false;
    bool operator==(const SearchQuery&) const = default;
};

enum class SearchDirection { Up, Down };

/// Finds text in a terminal's scrollback and screen, one logical line at a time (wrapped lines
/// joined, so a match may cross the right margin), reading the core's lines in place: nothing is
/// copied but the one logical line being looked at. A match is the run of cells it covers, a wide
/// character's both halves included.
class ScrollbackSearch {
public:
    void setQuery(const SearchQuery& query);
    const SearchQuery& query() const { return query_; }
    /// Whether the query can match anything: it is not empty and, when it is a regular
    /// expression, a valid one.
    bool isUsable() const;

    /// The nearest match that starts before `from` (Up) or after it (Down), up to the oldest line
    /// (or the logical line holding `stopLine`, when that is newer) or the screen's last row;
    /// nothing when there is none that way.
    std::optional<term::SelectionRange> find(const term::Terminal& terminal, term::AbsPos from,
        SearchDirection direction, int64_t stopLine = INT64_MIN) const;
    /// Every match that covers a cell of lines [firstLine, lastLine].
    std::vector<term::SelectionRange> matchesTouching(
        const term::Terminal& terminal, int64_t firstLine, int64_t lastLine) const;

private:
    // The matches of the logical line last read into line_, in reading order.
    void collectMatches(
        const term::Terminal& terminal, std::vector<term::SelectionRange>& out) const;

    SearchQuery query_;
    QRegularExpression expression_;
    mutable LogicalLine line_;
    mutable std::vector<term::SelectionRange> lineMatches_;
};

} // namespace hosted
