#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "pty/master_read.h"

namespace pty {

/// Reads a pseudo-terminal master ahead of its user: one thread shared by every ReadAhead reads
/// each master as soon as the kernel has output for it, into a buffer of its own, so the child
/// never waits on a full pseudo-terminal while the user of the output is busy. A buffer holding
/// kHighWaterBytes is not read into until it is down to kLowWaterBytes: a child that writes
/// faster than its output is taken waits, as it would on the pseudo-terminal alone.
class ReadAhead {
public:
    /// Starts reading `masterFd` (non-blocking) ahead; nothing when no thread could be started.
    /// The descriptor must stay open until stop() or the destructor.
    static std::unique_ptr<ReadAhead> start(int masterFd);
    /// Stops reading ahead.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    /// Readable while output, or the end of it, waits to be taken: watch it to know when to take().
    int wakeFd() const;
    /// Moves the oldest waiting output into `buffer`. `closed` once the master reported its end and
    /// everything before it was taken; size 0 while nothing waits.
    ReadResult take(std::span<char> buffer);
    /// Whether output, or the end of it, waits to be taken.
    bool hasOutput() const;
    /// Stops reading the master: once this returns the thread no longer touches it, and the
    /// master may be read directly or closed. What was read before can still be taken.
    void stop();

    static constexpr std::size_t kHighWaterBytes = 1 << 20;
    static constexpr std::size_t kLowWaterBytes = kHighWaterBytes / 2;

    class Thread;
    struct Channel;

private:
    ReadAhead(std::shared_ptr<Thread> thread, std::shared_ptr<Channel> channel);

    std::shared_ptr<Thread> thread_;
    std::shared_ptr<Channel> channel_;
};

} // namespace pty
