#pragma once

#include <signal.h>
#include <sys/types.h>

#include <span>
#include <vector>

namespace pty {

/// Who is still in a session (the processes whose session id is the leader's process id).
struct SessionMembers {
    /// The process groups of the leader and of the members still running.
    std::vector<pid_t> processGroups;
    /// Whether any member other than the leader is still running (zombies are over).
    bool othersThanLeader = false;
};

/// Reads the members of session `session` from /proc.
SessionMembers sessionMembers(pid_t session);

/// Sends `signals`, in order, to every process group of the session.
void signalSession(pid_t session, std::span<const int> signals);

/// What asks a process to end as a closed terminal does: SIGHUP and SIGTERM, and SIGCONT so
/// that a stopped job sees them.
inline constexpr int kHangUpSignals[] = {SIGHUP, SIGTERM, SIGCONT};

} // namespace pty
