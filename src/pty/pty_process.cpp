#include "pty/pty_process.h"

#include <errno.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pty/child_spawn.h"
#include "pty/process_working_directory.h"
#include "pty/pseudo_terminal.h"
#include "pty/session_ending.h"
#include "pty/session_members.h"

namespace pty {

namespace {

int waitForChild(pid_t pid, int options, int& status)
{
    int result;
    do {
        result = waitpid(pid, &status, options);
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

PtyProcess::~PtyProcess()
{
    if (childPid_ < 0)
        return;
    const bool running = !pollExit();
    // A session that was hung up may have lost its leader already while the rest of it, which
    // ignored the hang-up, runs on.
    if (!running && !hungUp_)
        return;
    master_.reset();
    endSession(childPid_, running ? LeaderState::NotReaped : LeaderState::Reaped);
}

bool PtyProcess::start(const LaunchRequest& request)
{
    if (childPid_ >= 0)
        return false;
    std::optional<PseudoTerminal> terminal = openPseudoTerminal(request.size);
    if (!terminal)
        return false;
    const std::optional<SpawnedChild> child = spawnChild(request, terminal->slave.get());
    // The parent keeps no descriptor of the child's side, so reading the master reports the end
    // once the child and everything it started have closed theirs.
    terminal->slave.reset();
    if (!child)
        return false;

    master_ = std::move(terminal->master);
    childPid_ = child->pid;
    exitFd_ = UniqueFd(static_cast<int>(syscall(SYS_pidfd_open, childPid_, 0)));
    if (child->execFailed) {
        // The child is already on its way out with 127; collect it now so the status is certain.
        int status = 0;
        if (waitForChild(childPid_, 0, status) == childPid_)
            exitStatus_ = decodeWaitStatus(status);
    }
    return true;
}

ReadResult PtyProcess::readAvailable(std::span<char> buffer)
{
    return readMaster(master_.get(), buffer);
}

void PtyProcess::write(std::string_view bytes)
{
    if (!master_ || bytes.empty())
        return;
    if (pending_.empty()) {
        const std::optional<std::size_t> written = writeSome(bytes);
        if (!written)
            return;
        bytes.remove_prefix(*written);
    }
    pending_.append(bytes);
}

void PtyProcess::flushPending()
{
    if (!master_ || pending_.empty())
        return;
    const std::optional<std::size_t> written = writeSome(pending_.front());
    if (written) {
        pending_.consume(*written);
    } else {
        pending_.clear();
    }
}

// Writes what the pseudo-terminal takes now: the number of bytes, or nothing when the child's
// side is gone and nothing will ever be taken.
std::optional<std::size_t> PtyProcess::writeSome(std::string_view bytes)
{
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t written = ::write(master_.get(), bytes.data() + total, bytes.size() - total);
        if (written > 0) {
            total += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        } else {
            return std::nullopt;
        }
    }
    return total;
}

bool PtyProcess::resize(const WindowSize& size)
{
    return master_ && setWindowSize(master_.get(), size);
}

std::optional<ExitStatus> PtyProcess::pollExit()
{
    if (exitStatus_ || childPid_ < 0)
        return exitStatus_;
    int status = 0;
    const int reaped = waitForChild(childPid_, WNOHANG, status);
    if (reaped == 0)
        return std::nullopt;
    // Anything but our child (ECHILD: someone else collected it) leaves the status unknown.
    exitStatus_ = reaped == childPid_ ? decodeWaitStatus(status) : ExitStatus{};
    return exitStatus_;
}

void PtyProcess::terminate()
{
    const pid_t foreground = master_ ? tcgetpgrp(master_.get()) : -1;
    master_.reset();
    pending_.clear();
    if (childPid_ < 0 || exitStatus_)
        return;
    // Until it is reaped the child's id cannot be reused, and the foreground group belongs to its
    // session, so the signals reach only what runs there. The rest of the session is found by the
    // session's watcher (see endSession()) once this process goes.
    for (const int signal : kHangUpSignals) {
        killpg(childPid_, signal);
        if (foreground > 0 && foreground != childPid_)
            killpg(foreground, signal);
    }
    hungUp_ = true;
}

std::optional<std::string> PtyProcess::foregroundWorkingDirectory() const
{
    if (!master_)
        return std::nullopt;
    const pid_t group = tcgetpgrp(master_.get());
    if (group < 1)
        return std::nullopt;
    return processWorkingDirectory(group);
}

} // namespace pty
