#include "pty/master_read.h"

#include <errno.h>
#include <unistd.h>

namespace pty {

ReadResult readMaster(int fd, std::span<char> buffer)
{
    if (fd < 0)
        return ReadResult{0, true};
    if (buffer.empty())
        return ReadResult{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got > 0)
            return ReadResult{static_cast<std::size_t>(got), false};
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return ReadResult{};
        // Linux reports EIO once every descriptor of the child's side is closed.
        return ReadResult{0, true};
    }
}

} // namespace pty
