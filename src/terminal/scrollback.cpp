#include "terminal/scrollback.h"

#include <algorithm>

namespace term {

namespace {
constexpr size_t kBlockCells = 16 * 1024;
}

Scrollback::Scrollback(int64_t limit, int64_t droppedBefore)
    : limit_(std::max<int64_t>(limit, 0)), dropped_(droppedBefore) {
  growRing();
}

void Scrollback::setLimit(int64_t limit) {
  limit_ = std::max<int64_t>(limit, 0);
  while (size() > limit_) dropOldest();
}

void Scrollback::growRing() {
  std::vector<Entry> grown(std::max<size_t>(ring_.size() * 2, 64));
  for (size_t i = 0; i < count_; ++i) grown[i] = ring_[(head_ + i) & mask_];
  ring_ = std::move(grown);
  mask_ = ring_.size() - 1;
  head_ = 0;
}

Scrollback::Block& Scrollback::addBlock(size_t cells) {
  if (spare_.cells && spare_.capacity >= cells) {
    blocks_.push_back(std::move(spare_));
    spare_ = Block();
  } else {
    Block block;
    block.capacity = std::max(kBlockCells, cells);
    block.cells = std::make_unique_for_overwrite<Cell[]>(block.capacity);
    blocks_.push_back(std::move(block));
  }
  return blocks_.back();
}

void Scrollback::releaseFrontBlock() {
  Block& front = blocks_.front();
  if (blocks_.size() == 1) {
    front.used = 0;
    return;
  }
  Block freed = std::move(front);
  blocks_.pop_front();
  if (freed.capacity == kBlockCells) {
    freed.used = 0;
    spare_ = std::move(freed);
  }
}

void Scrollback::clear() {
  dropped_ += size();
  ring_.clear();
  head_ = count_ = 0;
  growRing();
  blocks_.clear();
  current_ = nullptr;
}

}  // namespace term
