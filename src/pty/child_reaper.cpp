/*
 * Gives each child a detached thread that blocks in waitpid, retrying after EINTR.
 */
#include "pty/child_reaper.h"

#include <errno.h>
#include <sys/wait.h>

#include <thread>

namespace pty {

void reapInBackground(pid_t pid)
{
    std::thread([pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }).detach();
}

} // namespace pty
