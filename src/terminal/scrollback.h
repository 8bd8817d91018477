#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "terminal/cell.h"
#include "terminal/cell_runs.h"
#include "terminal/listener.h"

namespace term {

/// The lines that scrolled off the top of the primary screen, oldest first, with a limit.
/// Lines are immutable once stored and keep only their cells up to the last non-blank one,
/// packed into shared blocks so that storing a line costs one copy and no allocation.
class Scrollback {
public:
    struct StoredLine {
        std::span<const Cell> cells;
        bool wrapped = false;
        PromptMarks marks;
    };

    /// An empty scrollback whose first line will have the absolute number droppedBefore.
    explicit Scrollback(int64_t limit, int64_t droppedBefore = 0);

    /// The most lines kept.
    int64_t limit() const { return limit_; }
    /// Changes the limit, dropping the oldest lines beyond it.
    void setLimit(int64_t limit);
    /// Lines kept.
    int64_t size() const { return int64_t(count_); }
    /// Lines dropped since the start (or given as base by reset): the absolute number of the
    /// oldest line kept.
    int64_t dropped() const { return dropped_; }

    /// Appends a line, dropping the oldest when the limit is reached.
    void push(std::span<const Cell> cells, bool wrapped, const PromptMarks& marks)
    {
        if (!makeRoom(cells.size()))
            return;
        copyCells(write_, cells.data(), cells.size());
        const bool marked = marks.any();
        if (marked)
            keepMarks(marks);
        append(cells.size(), wrapped, marked);
    }
    /// Appends a line of ASCII text in base's style, as printing it would have made it.
    void pushAscii(std::string_view text, Cell base)
    {
        if (!makeRoom(text.size()))
            return;
        fillAscii(write_, text, base);
        append(text.size(), false, false);
    }
    /// The i-th line kept, 0 being the oldest.
    StoredLine at(int64_t i) const
    {
        const Entry& e = ring_[(head_ + size_t(i)) & mask_];
        return StoredLine{{e.cells, e.length}, e.wrapped, e.marked ? marksOf(i) : PromptMarks()};
    }
    /// Drops every line (they count as dropped).
    void clear();
    /// Drops the oldest `n` lines (all of them when there are fewer); they count as dropped, and
    /// the blocks they alone used are freed.
    void dropOldest(int64_t n)
    {
        for (n = std::min(n, size()); n > 0; --n)
            dropOldest();
    }
    /// Takes back the newest `n` lines (all of them when there are fewer), as if they had never
    /// been appended: the next line appended gets the number the first of them had.
    void removeNewest(int64_t n);

private:
    struct Block {
        std::unique_ptr<Cell[]> cells;
        size_t capacity = 0;
        /// The absolute number of the first line after this block's; none while it is filled.
        int64_t endLine = kOpen;
    };
    static constexpr int64_t kOpen = INT64_MAX;

    // A stored line as the ring keeps it: 16 bytes.
    struct Entry {
        const Cell* cells;
        uint32_t length;
        bool wrapped;
        bool marked; // its marks are in marks_
    };
    // The marks of a line that has any, by absolute line number; few lines have them.
    struct MarkedLine {
        int64_t line;
        PromptMarks marks;
    };

    static_assert(sizeof(Entry) == 16, "the line index costs 16 bytes a line");

    /// Makes room for a line of `cells` cells at write_, dropping the oldest line at the limit;
    /// false when no line is kept at all.
    bool makeRoom(size_t cells)
    {
        if (count_ == size_t(limit_)) {
            if (limit_ == 0) {
                ++dropped_;
                return false;
            }
            dropOldest();
        }
        if (count_ > mask_)
            growRing();
        if (size_t(writeEnd_ - write_) < cells)
            startBlock(cells);
        return true;
    }
    /// Records the line of `cells` cells written at write_.
    void append(size_t cells, bool wrapped, bool marked)
    {
        ring_[(head_ + count_) & mask_] = Entry{write_, uint32_t(cells), wrapped, marked};
        write_ += cells;
        ++count_;
    }
    void dropOldest()
    {
        head_ = (head_ + 1) & mask_;
        --count_;
        // Lines are stored in block order, so the oldest line always lives in the front block.
        if (++dropped_ >= frontBlockEnd_)
            releaseFrontBlock();
    }
    // Keeps the marks of the line being appended. The marks of dropped lines go here, not as
    // lines drop, so that the path every scrolled line takes stays as it was.
    void keepMarks(const PromptMarks& marks)
    {
        while (!marks_.empty() && marks_.front().line < dropped_)
            marks_.pop_front();
        marks_.push_back(MarkedLine{dropped_ + int64_t(count_), marks});
    }
    PromptMarks marksOf(int64_t i) const
    {
        const int64_t line = dropped_ + i;
        auto found = std::lower_bound(marks_.begin(), marks_.end(), line,
            [](const MarkedLine& m, int64_t l) { return m.line < l; });
        return found != marks_.end() && found->line == line ? found->marks : PromptMarks();
    }
    void releaseFrontBlock();
    void growRing();
    void startBlock(size_t cells);

    int64_t limit_;
    int64_t dropped_ = 0;
    // The lines in a power-of-two ring that grows up to the limit: oldest at head_.
    std::vector<Entry> ring_;
    size_t mask_ = 0;
    size_t head_ = 0;
    size_t count_ = 0;
    std::deque<MarkedLine> marks_; // oldest first; may still hold some of dropped lines
    std::deque<Block> blocks_; // the last one is being filled
    Cell* write_ = nullptr; // where the next line goes in the last block
    Cell* writeEnd_ = nullptr;
    int64_t frontBlockEnd_ = kOpen;
    Block spare_;
};

} // namespace term
