#include "pty/write_queue.h"

namespace pty {

void WriteQueue::append(std::string_view bytes) { buffer_.append(bytes); }

void WriteQueue::consume(std::size_t count)
{
    head_ += count < size() ? count : size();
    // Reclaim the written prefix once it outweighs what is left, so each byte moves O(1) times.
    if (head_ == buffer_.size()) {
        clear();
    } else if (head_ > buffer_.size() / 2) {
        buffer_.erase(0, head_);
        head_ = 0;
    }
}

void WriteQueue::clear()
{
    buffer_.clear();
    head_ = 0;
}

} // namespace pty
