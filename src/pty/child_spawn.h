#pragma once

#include <sys/types.h>

#include <optional>

#include "pty/launch_request.h"

namespace pty {

struct SpawnedChild {
    pid_t pid = -1;
    /// The program could not be executed; the child is ending with 127.
    bool execFailed = false;
};

/// Forks a child that makes `slaveFd` its controlling terminal and standard streams, then runs
/// the request. Returns once the program runs or its execution failed; nothing when fork failed.
std::optional<SpawnedChild> spawnChild(const LaunchRequest& request, int slaveFd);

} // namespace pty
