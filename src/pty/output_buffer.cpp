#include "pty/output_buffer.h"

#include <algorithm>
#include <cstring>

namespace pty {

void OutputBuffer::append(std::string_view bytes)
{
    size_ += bytes.size();
    while (!bytes.empty()) {
        if (blocks_.empty() || blocks_.back().size() == kBlockBytes) {
            blocks_.emplace_back();
            blocks_.back().reserve(kBlockBytes);
        }
        std::string& last = blocks_.back();
        const std::size_t count = std::min(bytes.size(), kBlockBytes - last.size());
        last.append(bytes.substr(0, count));
        bytes.remove_prefix(count);
    }
}

std::size_t OutputBuffer::take(std::span<char> out)
{
    std::size_t moved = 0;
    while (moved < out.size() && !blocks_.empty()) {
        const std::string& first = blocks_.front();
        const std::size_t count = std::min(out.size() - moved, first.size() - head_);
        std::memcpy(out.data() + moved, first.data() + head_, count);
        moved += count;
        head_ += count;
        if (head_ == first.size()) {
            blocks_.pop_front();
            head_ = 0;
        }
    }
    size_ -= moved;
    return moved;
}

} // namespace pty
