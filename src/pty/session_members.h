#pragma once

#include <sys/types.h>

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

/// Sends `signal` to every process group of the session.
void signalSession(pid_t session, int signal);

/// Asks every process of the session to end as a closed terminal does: SIGHUP and SIGTERM, and
/// SIGCONT so that stopped jobs see them.
void hangUpSession(pid_t session);

} // namespace pty
