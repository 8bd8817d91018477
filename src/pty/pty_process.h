#pragma once

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "pty/exit_status.h"
#include "pty/launch_request.h"
#include "pty/master_read.h"
#include "pty/unique_fd.h"
#include "pty/window_size.h"
#include "pty/write_queue.h"

namespace pty {

/// A child process on its own pseudo-terminal, driven from an event loop without ever blocking:
/// watch masterFd() for reading (then readAvailable()) and, while hasPendingWrites(), for writing
/// (then flushPending()); call pollExit() once exitFd() is readable.
class PtyProcess {
public:
    PtyProcess() = default;
    /// Ends the session of a child still running, or of one that terminate() hung up, without
    /// waiting for it (see endSession()).
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    /// Starts the child. False when no pseudo-terminal or process could be made, or when a child
    /// was already started. An executable that cannot run still gives a child, which ends with 127.
    bool start(const LaunchRequest& request);

    /// The master side of the pseudo-terminal (non-blocking, close-on-exec), or -1 when there is none.
    int masterFd() const { return master_.get(); }
    /// The child's process id, or -1 before start().
    pid_t childPid() const { return childPid_; }
    /// Becomes readable once the child has ended (a pidfd, close-on-exec), or -1 when the system
    /// gives none; then only calling pollExit() from time to time notices the end.
    int exitFd() const { return exitFd_.get(); }

    /// Reads what the child has written so far, without blocking.
    ReadResult readAvailable(std::span<char> buffer);

    /// Sends bytes to the child in order. What the pseudo-terminal cannot take now is queued, and
    /// once anything is queued every later write queues behind it. Dropped when the child's side is gone.
    void write(std::string_view bytes);
    /// Sends as much of the queue as the pseudo-terminal takes now.
    void flushPending();
    /// Whether bytes wait for the master to become writable.
    bool hasPendingWrites() const { return !pending_.empty(); }

    /// Sets the terminal size; the kernel then tells the foreground programs (SIGWINCH).
    bool resize(const WindowSize& size);

    /// Reaps the child if it has ended, without blocking: its exit status once it has ended (and on
    /// every later call), nothing while it runs or before start().
    std::optional<ExitStatus> pollExit();

    /// Closes the master and sends SIGHUP and SIGTERM to the child's and the foreground process
    /// group; the rest of its session is ended when this object goes. pollExit() still reaps and
    /// reports the child.
    void terminate();

    /// The working directory of the terminal's foreground process group leader (the shell itself
    /// while it waits at its prompt), or nothing when it cannot be had.
    std::optional<std::string> foregroundWorkingDirectory() const;

private:
    std::optional<std::size_t> writeSome(std::string_view bytes);

    UniqueFd master_;
    pid_t childPid_ = -1;
    UniqueFd exitFd_;
    std::optional<ExitStatus> exitStatus_;
    bool hungUp_ = false; // terminate() signalled the session while the child ran
    WriteQueue pending_;
};

} // namespace pty
