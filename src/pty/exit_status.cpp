#include "pty/exit_status.h"

#include <sys/wait.h>

namespace pty {

namespace {
// Shells report a child killed by signal n as 128 + n.
constexpr int kSignalStatusBase = 128;
} // namespace

ExitStatus decodeWaitStatus(int waitStatus)
{
    if (WIFEXITED(waitStatus))
        return ExitStatus{WEXITSTATUS(waitStatus)};
    if (WIFSIGNALED(waitStatus))
        return ExitStatus{kSignalStatusBase + WTERMSIG(waitStatus)};
    return ExitStatus{};
}

} // namespace pty
