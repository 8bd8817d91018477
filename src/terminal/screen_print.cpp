#include <algorithm>

#include "terminal/char_width.h"
#include "terminal/screen.h"

namespace term {

void Screen::wrapIfPending()
{
    if (!pendingWrap_)
        return;
    pendingWrap_ = false;
    if (!modes_.autoWrap)
        return;
    grid_->info(row_).wrapped = true;
    markDirty(row_);
    column_ = column_ >= left_ ? left_ : 0;
    index();
    wrapArrivalRow_ = row_;
}

void Screen::printAsciiAnyCase(std::string_view text)
{
    if (charsets_.isPlainAscii() && !modes_.insert) {
        printNarrowRun(text);
    } else {
        printAsciiOneByOne(text);
    }
}

void Screen::printAsciiOneByOne(std::string_view text)
{
    for (char c : text)
        putGlyph(charsets_.translate(char32_t(c)), 1);
}

void Screen::printNarrowRun(std::string_view ascii)
{
    if (ascii.empty())
        return;
    const Cell base = Cell::make(0, pen_);
    const char* in = ascii.data();
    const char* const end = in + ascii.size();
    while (in < end) {
        wrapIfPending();
        // Locals, so that the stores into cells need not reload members they might alias.
        const int column = column_;
        const int limit = rightLimit();
        const size_t room = size_t(limit - column + 1);
        const size_t count = std::min(room, size_t(end - in));
        const int written = column + int(count); // one past the last cell this pass writes
        auto [cells, info] = grid_->rowRef(row_);
        splitWideAtEdges(cells, column, written);
        Cell* out = cells + column;
        fillAscii(out, std::string_view(in, count), base);
        in += count;
        if (in < end && !modes_.autoWrap) {
            // Without auto-wrap every further character lands on the last column.
            cells[limit] = base.withGlyph(uint8_t(end[-1]));
            in = end;
        }
        info.extent = std::max(info.extent, written);
        markDirty(row_);
        if (written > limit) {
            column_ = limit;
            pendingWrap_ = modes_.autoWrap;
        } else {
            column_ = written;
        }
    }
    lastGlyph_ = uint8_t(end[-1]);
    lastWidth_ = 1;
}

void Screen::printCodepoints(std::span<const char32_t> text)
{
    // Printing changes neither the sets in GL and GR nor, once used up, a single shift, so
    // whether they map anything is looked at once; nor does it change the cluster or insert mode.
    const bool plainAscii = charsets_.isPlainAscii();
    const bool highHalfMapped = charsets_.gr >= 0;
    const bool clusters = modes_.graphemeClusters;
    const bool inPlace = !modes_.insert;
    bool previousJoinsNothing = previousJoinsNothing_;
    // Characters that fit before the right limit are stored straight into the row; the row's
    // bookkeeping (extent, damage, the wide character cut at the run's end) is done once per
    // run. Anything else goes through putGlyph and the cluster rules, one at a time.
    const Cell narrow = Cell::make(0, pen_);
    const Cell wide = Cell::make(0, pen_, true);
    const Cell placeholder = Cell::placeholder(pen_);
    Cell* cells = nullptr; // the row of the open run, if one is open
    int column = 0;
    int limit = 0;
    char32_t last = 0;
    int lastWidth = 0;
    const auto closeRun = [&] {
        if (cells == nullptr)
            return;
        // A wide character whose left half the run overwrote loses its right half too.
        if (column < columns() && cells[column].isPlaceholder())
            cells[column] = Cell::erased(cells[column].background());
        grid_->noteWritten(row_, column);
        markDirty(row_);
        column_ = column;
        lastGlyph_ = last;
        lastWidth_ = lastWidth;
        cells = nullptr;
    };
    for (char32_t c : text) {
        // ASCII never joins a cluster: it reaches the screen through printAscii just as well,
        // depending on how the output was split.
        const bool ascii = c < 0x80;
        if (ascii) {
            if (!plainAscii)
                c = charsets_.translate(c);
        } else if (highHalfMapped && c >= 0xA0 && c <= 0xFF) {
            c = charsets_.translateHigh(c);
        }
        const CharClass kind = classifyChar(c);
        // Most text is of characters that join nothing, told apart here without a call.
        const bool mayJoin = !ascii && !(kind.joinsNothing && previousJoinsNothing);
        previousJoinsNothing = kind.joinsNothing;
        const bool joinsFirst = mayJoin && clusters;
        if (!joinsFirst && kind.width > 0) {
            if (cells == nullptr && inPlace && !pendingWrap_) {
                column = column_;
                limit = rightLimit();
                if (column + kind.width - 1 < limit) {
                    cells = grid_->row(row_);
                    splitWideBefore(cells, column);
                }
            }
            if (cells != nullptr && column + kind.width - 1 < limit) {
                if (kind.width == 2) {
                    cells[column] = wide.withGlyph(c, true);
                    cells[column + 1] = placeholder;
                } else {
                    cells[column] = narrow.withGlyph(c);
                }
                column += kind.width;
                last = c;
                lastWidth = kind.width;
                continue;
            }
        }
        closeRun();
        if (joinsFirst) [[unlikely]] {
            if (joinCluster(c)) {
                previousJoinsNothing = false;
                continue;
            }
        }
        if (kind.width == 0) {
            attachCombining(c);
        } else {
            putGlyph(c, kind.width);
        }
    }
    closeRun();
    previousJoinsNothing_ = previousJoinsNothing;
}

void Screen::putGlyph(uint32_t glyph, int width)
{
    wrapIfPending();
    int limit = rightLimit();
    int leftEdge = column_ >= left_ ? left_ : 0;
    if (width == 2 && column_ == limit) {
        // A wide character never straddles the margin. With auto-wrap it goes to the next line
        // (the last cell stays as it was); without, it takes the last two cells, as in xterm.
        if (limit == leftEdge)
            return;
        if (modes_.autoWrap) {
            grid_->info(row_).wrapped = true;
            markDirty(row_);
            column_ = leftEdge;
            index();
            wrapArrivalRow_ = row_;
            limit = rightLimit();
        } else {
            column_ = limit - 1;
        }
    }
    if (modes_.insert)
        shiftCellsRight(row_, column_, limit, width);
    Cell* cells = grid_->row(row_);
    splitWideAtEdges(cells, column_, column_ + width);
    cells[column_] = Cell::make(glyph, pen_, width == 2);
    if (width == 2)
        cells[column_ + 1] = Cell::placeholder(pen_);
    grid_->noteWritten(row_, column_ + width);
    markDirty(row_);
    lastGlyph_ = glyph;
    lastWidth_ = width;
    if (column_ + width - 1 >= limit) {
        column_ = limit;
        pendingWrap_ = modes_.autoWrap;
    } else {
        column_ += width;
    }
}

int Screen::previousCharacterColumn() const
{
    int target = pendingWrap_ ? column_ : column_ - 1;
    if (target < 0)
        return -1;
    const Cell* cells = grid_->row(row_);
    if (cells[target].isPlaceholder() && target > 0)
        --target;
    return target;
}

void Screen::attachCombining(char32_t mark)
{
    const int target = previousCharacterColumn();
    if (target < 0)
        return;
    Cell& cell = grid_->row(row_)[target];
    if (cell.isEmpty() || cell.isPlaceholder())
        return;
    if (auto glyph = clusters_.append(cell.glyph(), mark)) {
        cell = cell.withGlyph(*glyph, cell.isWide());
        markDirty(row_);
    }
}

void Screen::repeatLastCharacter(int n)
{
    // REP repeats a graphic character printed just before it, once (any control function in
    // between, or an earlier REP, leaves nothing to repeat), and fills at most to the end of the
    // screen.
    if (lastGlyph_ == 0)
        return;
    const uint32_t glyph = lastGlyph_;
    const int width = lastWidth_;
    int64_t room = columns();
    if (modes_.autoWrap) {
        const int rowWidth = column_ >= left_ && column_ <= right_ ? right_ - left_ + 1 : columns();
        const int here = pendingWrap_ ? 0 : rightLimit() - column_ + 1;
        room = here / width + int64_t(rows() - 1 - row_) * (rowWidth / width);
    }
    n = int(std::min<int64_t>(n, room));
    for (int i = 0; i < n; ++i)
        putGlyph(glyph, width);
    lastGlyph_ = 0;
}

} // namespace term
