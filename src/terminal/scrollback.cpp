#include "terminal/scrollback.h"

#include <algorithm>
#include <functional>

namespace term {

namespace {
constexpr size_t kBlockCells = 16 * 1024;
}

Scrollback::Scrollback(int64_t limit, int64_t droppedBefore)
    : limit_(std::max<int64_t>(limit, 0)), dropped_(droppedBefore)
{
    growRing();
}

void Scrollback::setLimit(int64_t limit)
{
    limit_ = std::max<int64_t>(limit, 0);
    while (size() > limit_)
        dropOldest();
}

void Scrollback::growRing()
{
    std::vector<Entry> grown(std::max<size_t>(ring_.size() * 2, 64));
    for (size_t i = 0; i < count_; ++i)
        grown[i] = ring_[(head_ + i) & mask_];
    ring_ = std::move(grown);
    mask_ = ring_.size() - 1;
    head_ = 0;
}

void Scrollback::startBlock(size_t cells)
{
    if (!blocks_.empty()) {
        blocks_.back().endLine = dropped_ + int64_t(count_);
        frontBlockEnd_ = blocks_.front().endLine;
        // Blocks whose lines have all been dropped already (with a limit of a line or two).
        while (blocks_.size() > 1 && frontBlockEnd_ <= dropped_)
            releaseFrontBlock();
    }
    Block block;
    if (spare_.cells && spare_.capacity >= cells) {
        block = std::move(spare_);
        spare_ = Block();
    } else {
        block.capacity = std::max(kBlockCells, cells);
        block.cells = std::make_unique_for_overwrite<Cell[]>(block.capacity);
    }
    block.endLine = kOpen;
    write_ = block.cells.get();
    writeEnd_ = write_ + block.capacity;
    blocks_.push_back(std::move(block));
}

void Scrollback::releaseFrontBlock()
{
    Block freed = std::move(blocks_.front());
    blocks_.pop_front();
    frontBlockEnd_ = blocks_.front().endLine; // the block being filled is never released
    if (freed.capacity == kBlockCells)
        spare_ = std::move(freed);
}

void Scrollback::removeNewest(int64_t n)
{
    n = std::clamp<int64_t>(n, 0, size());
    if (n == 0)
        return;
    count_ -= size_t(n);
    const int64_t end = dropped_ + int64_t(count_);
    while (!marks_.empty() && marks_.back().line >= end)
        marks_.pop_back();
    if (count_ == 0 || blocks_.empty()) {
        // Nothing stored refers to the blocks any more.
        blocks_.clear();
        write_ = writeEnd_ = nullptr;
        frontBlockEnd_ = kOpen;
        return;
    }
    // The first removed line starts where the next line goes. It lies in the first block whose
    // lines end after it; the blocks after that one hold removed lines only.
    while (blocks_.size() > 1 && blocks_[blocks_.size() - 2].endLine > end)
        blocks_.pop_back();
    Block& last = blocks_.back();
    last.endLine = kOpen;
    frontBlockEnd_ = blocks_.front().endLine;
    const Entry& first = ring_[(head_ + count_) & mask_];
    const std::less_equal<const Cell*> notAfter;
    const bool inLast = notAfter(last.cells.get(), first.cells) &&
        notAfter(first.cells, last.cells.get() + last.capacity);
    write_ = inLast ? const_cast<Cell*>(first.cells) : last.cells.get();
    writeEnd_ = last.cells.get() + last.capacity;
}

void Scrollback::clear()
{
    dropped_ += size();
    ring_.clear();
    marks_.clear();
    head_ = count_ = 0;
    growRing();
    blocks_.clear();
    write_ = writeEnd_ = nullptr;
    frontBlockEnd_ = kOpen;
}

} // namespace term
