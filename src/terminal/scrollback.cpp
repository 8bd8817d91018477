#include "terminal/scrollback.h"

#include <algorithm>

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
