#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>

namespace pty {

/// Output read from a pseudo-terminal and not yet taken, first in first out. It is held in blocks
/// that are freed as they are taken, so a buffer that once held a flood holds nothing once drained.
class OutputBuffer {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    void append(std::string_view bytes);
    /// Moves the oldest bytes into `out`, as many as fit: the count moved.
    std::size_t take(std::span<char> out);

    static constexpr std::size_t kBlockBytes = 64 * 1024;

private:
    std::deque<std::string> blocks_;
    std::size_t head_ = 0; // bytes of the first block already taken
    std::size_t size_ = 0;
};

} // namespace pty
