/*
 * Turns pointer positions into cell ranges whose ends never split a wide character. A press stores
 * the unit under the pointer as the anchor, and each drag joins that anchor with the unit now
 * under the pointer, so a selection can grow either way without losing what was pressed first. The
 * screen's content epoch is recorded with the selection and compared on later calls, which makes a
 * selection from an earlier epoch count as none. A drag has an effect only after a selection was
 * started or set.
 */
#include "terminal/selection_model.h"

#include <algorithm>
#include <string_view>

namespace term {

namespace {

// Characters that belong to words besides letters and digits, so that a double click takes
// a whole path, URL or option ("-_./~:@%+#?&=").
constexpr std::u32string_view kWordPunctuation = U"-_./~:@%+#?&=";

// A double click takes a whole run of Blank or of Word cells, but an Other cell by itself.
enum class CharClass : uint8_t { Blank, Word, Other };

CharClass classOf(char32_t c)
{
    // An empty cell reads as 0 and counts as blank. This test has to come first: 0xA0, the
    // no-break space, would otherwise pass the c >= 0x80 test below and join words together.
    if (c == 0 || c == U' ' || c == U'\t' || c == 0xA0)
        return CharClass::Blank;
    if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
        c >= 0x80 || kWordPunctuation.find(c) != std::u32string_view::npos) {
        return CharClass::Word;
    }
    return CharClass::Other;
}

} // namespace

// The highest column is columns - 1, since the result names a cell to be read; a boundary may lie
// one further. On 80 columns, column 80 becomes 79 here but stays 80 in clampedBoundary.
AbsPos SelectionModel::clampedCell(const Screen& screen, AbsPos cell)
{
    int64_t lastLine = screen.screenTopLine() + screen.rows() - 1;
    return AbsPos{std::clamp(cell.line, screen.firstRetainedLine(), lastLine),
        std::clamp(cell.column, 0, screen.columns() - 1)};
}

AbsPos SelectionModel::clampedBoundary(const Screen& screen, AbsPos boundary)
{
    int64_t lastLine = screen.screenTopLine() + screen.rows() - 1;
    return AbsPos{std::clamp(boundary.line, screen.firstRetainedLine(), lastLine),
        std::clamp(boundary.column, 0, screen.columns())};
}

// Widens the range so that a wide character cut by either end is taken whole. With one in columns
// 4 and 5, a start at 5 moves back to 4 and an end at 5 moves on to 6.
SelectionRange SelectionModel::snapped(const Screen& screen, SelectionRange r) const
{
    // A press and release at one point select nothing, even in the middle of a wide character.
    if (r.start == r.end)
        return r;
    if (auto line = screen.line(r.start.line); line && line->cell(r.start.column).isPlaceholder()) {
        r.start.column = std::max(r.start.column - 1, 0);
    }
    // The end is exclusive, so the last selected cell is the one before it; at column 0 this line
    // has no such cell to test.
    if (r.end.column > 0) {
        if (auto line = screen.line(r.end.line); line && line->cell(r.end.column - 1).isWide()) {
            r.end.column = std::min(r.end.column + 1, screen.columns());
        }
    }
    return r;
}

// Grows from the cell in both directions while the neighbours have its class, passing from row to
// row only where the upper row is wrapped, so a path broken by the right margin is still one word.
SelectionRange SelectionModel::wordAt(const Screen& screen, AbsPos cell) const
{
    auto charAt = [&](AbsPos p) -> char32_t {
        auto line = screen.line(p.line);
        if (!line)
            return 0;
        // The right half of a wide character belongs to that character.
        int column = line->cell(p.column).isPlaceholder() && p.column > 0 ? p.column - 1 : p.column;
        std::u32string cps = line->codepoints(column);
        return cps.empty() ? 0 : cps[0];
    };
    // The wrap flag is kept on the upper of two joined rows. A line that is not there counts as
    // unwrapped, which ends the leftward walk at the oldest retained line.
    auto wraps = [&](int64_t line) {
        auto view = screen.line(line);
        return view && view->isWrapped();
    };
    int columns = screen.columns();
    CharClass cls = classOf(charAt(cell));
    if (cls == CharClass::Other)
        return snapped(screen, {cell, AbsPos{cell.line, cell.column + 1}});
    AbsPos start = cell;
    while (true) {
        AbsPos previous = start.column > 0 ? AbsPos{start.line, start.column - 1}
                                           : AbsPos{start.line - 1, columns - 1};
        if (start.column == 0 && !wraps(previous.line))
            break;
        if (classOf(charAt(previous)) != cls)
            break;
        start = previous;
    }
    AbsPos last = cell;
    while (true) {
        AbsPos next = last.column + 1 < columns ? AbsPos{last.line, last.column + 1}
                                                : AbsPos{last.line + 1, 0};
        if (next.line != last.line && !wraps(last.line))
            break;
        // The line must be tested by itself: charAt gives 0 for an absent line, which is Blank, so
        // a run of blanks would otherwise continue past the last row.
        if (!screen.line(next.line) || classOf(charAt(next)) != cls)
            break;
        last = next;
    }
    return snapped(screen, {start, AbsPos{last.line, last.column + 1}});
}

SelectionRange SelectionModel::logicalLineAt(const Screen& screen, AbsPos cell) const
{
    int64_t first = cell.line;
    // Going up asks the row above whether it wraps, going down asks the current row.
    while (first > screen.firstRetainedLine()) {
        auto previous = screen.line(first - 1);
        if (!previous || !previous->isWrapped())
            break;
        --first;
    }
    int64_t last = cell.line;
    while (true) {
        auto line = screen.line(last);
        if (!line || !line->isWrapped() || !screen.line(last + 1))
            break;
        ++last;
    }
    auto lastLine = screen.line(last);
    // An empty logical line gives equal start and end, which range() reports as no selection.
    return SelectionRange{AbsPos{first, 0}, AbsPos{last, lastLine ? lastLine->usedLength() : 0}};
}

SelectionRange SelectionModel::unitRange(const Screen& screen, AbsPos cell, CellSide side) const
{
    cell = clampedCell(screen, cell);
    switch (unit_) {
    case SelectionUnit::Word: return wordAt(screen, cell);
    case SelectionUnit::Line: return logicalLineAt(screen, cell);
    case SelectionUnit::Character: break;
    }
    // For characters the unit is an empty range at the nearer boundary: the right half of column 4
    // gives boundary 5, and the right half of the last column gives columns().
    AbsPos boundary{cell.line,
        std::clamp(cell.column + (side == CellSide::Right ? 1 : 0), 0, screen.columns())};
    return SelectionRange{boundary, boundary};
}

void SelectionModel::start(const Screen& screen, AbsPos cell, CellSide side, SelectionUnit unit)
{
    unit_ = unit;
    epoch_ = screen.contentEpoch();
    anchor_ = unitRange(screen, cell, side);
    range_ = anchor_;
}

void SelectionModel::extend(const Screen& screen, AbsPos cell, CellSide side)
{
    if (!range_ || epoch_ != screen.contentEpoch())
        return;
    SelectionRange moving = unitRange(screen, cell, side);
    // With the anchor on a word at columns 10 to 15, dragging to a word at 2 to 6 selects 2 to 15,
    // and dragging to one at 20 to 24 selects 10 to 24.
    SelectionRange joined{std::min(anchor_.start, moving.start), std::max(anchor_.end, moving.end)};
    range_ = unit_ == SelectionUnit::Character ? snapped(screen, joined) : joined;
}

void SelectionModel::set(const Screen& screen, SelectionRange range)
{
    range = {clampedBoundary(screen, range.start), clampedBoundary(screen, range.end)};
    if (range.end < range.start)
        std::swap(range.start, range.end);
    // A later extend() goes by characters and keeps this whole range as its anchor.
    unit_ = SelectionUnit::Character;
    epoch_ = screen.contentEpoch();
    anchor_ = snapped(screen, range);
    range_ = anchor_;
}

std::optional<SelectionRange> SelectionModel::range(const Screen& screen) const
{
    if (!range_ || epoch_ != screen.contentEpoch() || range_->start == range_->end) {
        return std::nullopt;
    }
    SelectionRange r = *range_;
    if (r.end.line < screen.firstRetainedLine())
        return std::nullopt;
    // Only the returned copy is cut to the retained lines; the stored range stays as it was.
    if (r.start.line < screen.firstRetainedLine())
        r.start = AbsPos{screen.firstRetainedLine(), 0};
    return r;
}

} // namespace term
