#pragma once

#include <sys/types.h>

#include <chrono>

namespace pty {

/// How long the processes of a closed session have to end after SIGHUP and SIGTERM before
/// whatever is left of the session gets SIGKILL.
inline constexpr std::chrono::milliseconds kSessionGracePeriod{2000};

enum class LeaderState : bool {
    NotReaped, ///< running or a zombie: the watcher reaps it
    Reaped, ///< collected already; the members left behind keep the session's id from reuse
};

/// Ends the session led by child `leader`: sends SIGHUP and SIGTERM (and SIGCONT, for stopped
/// jobs) to each of its process groups at once, and SIGKILL to what is left once the grace period
/// is over. Returns at once: one background thread does all of that for every session that is
/// ending, reaps the leader and stops when none is left.
void endSession(pid_t leader, LeaderState state = LeaderState::NotReaped);

/// Blocks until every session handed to endSession() is over, and at most until the last grace
/// period has run out and its SIGKILL has been delivered. For the application's exit.
void waitForEndingSessions();

} // namespace pty
