#pragma once

#include <cstddef>
#include <span>

namespace pty {

/// What one read of a pseudo-terminal master got.
struct ReadResult {
    std::size_t size =
        0; ///< bytes placed at the start of the buffer; 0 when nothing is available now
    bool closed =
        false; ///< no more output will come: the child's side is gone or the master is closed
};

/// Reads what the child has written so far from the non-blocking master `fd`, without blocking.
ReadResult readMaster(int fd, std::span<char> buffer);

} // namespace pty
