#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pty {

/// Bytes waiting to be written, first in first out.
class WriteQueue {
public:
    bool empty() const { return head_ == buffer_.size(); }
    std::size_t size() const { return buffer_.size() - head_; }
    /// The oldest bytes, all of them in one view.
    std::string_view front() const { return std::string_view(buffer_).substr(head_); }
    void append(std::string_view bytes);
    /// Drops the first `count` bytes, which were written.
    void consume(std::size_t count);
    void clear();

private:
    std::string buffer_;
    std::size_t head_ = 0; // bytes before head_ are already written
};

} // namespace pty
