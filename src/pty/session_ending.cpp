#include "pty/session_ending.h"

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "pty/session_members.h"

namespace pty {

namespace {

using Clock = std::chrono::steady_clock;

// How often an ending session is looked at; only while one is ending.
constexpr std::chrono::milliseconds kCheckInterval{20};
// What a killed process may take to be gone once SIGKILL was sent, and reaped by the watcher on
// a loaded machine. Waiting ends as soon as every session is gone, so this bounds only the rare
// slow case.
constexpr std::chrono::milliseconds kKillDelivery{1000};

struct EndingSession {
    pid_t leader;
    LeaderState state;
    Clock::time_point killAt;
    bool hungUp = false; // the whole session got the hang-up signals
};

struct EndingSessions {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<EndingSession> sessions;
    bool watching = false;
};

// Never destroyed: the watcher thread may still run while the process exits.
EndingSessions& endingSessions()
{
    static auto* state = new EndingSessions;
    return *state;
}

bool leaderHasExited(pid_t leader)
{
    siginfo_t info{};
    // WNOWAIT leaves the leader a zombie, so its id, which is the session's, cannot be reused
    // while the rest of its session is still being signalled.
    return waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == leader;
}

// One look at a session: whether it is over (and its leader reaped).
bool advance(const EndingSession& session, Clock::time_point now)
{
    const bool reaped = session.state == LeaderState::Reaped;
    if ((reaped || leaderHasExited(session.leader)) &&
        !sessionMembers(session.leader).othersThanLeader) {
        while (!reaped && waitpid(session.leader, nullptr, 0) < 0 && errno == EINTR) {}
        return true;
    }
    if (now >= session.killAt) {
        const int kill[] = {SIGKILL};
        signalSession(session.leader, kill);
    }
    return false;
}

void watch()
{
    EndingSessions& state = endingSessions();
    std::unique_lock lock(state.mutex);
    while (!state.sessions.empty()) {
        // Looking at /proc takes a while; meanwhile sessions may be added.
        const std::vector<EndingSession> looked = state.sessions;
        lock.unlock();
        // Looking through /proc for the whole session happens here, off the caller's thread.
        for (const EndingSession& session : looked) {
            if (!session.hungUp)
                signalSession(session.leader, kHangUpSignals);
        }
        const Clock::time_point now = Clock::now();
        std::vector<pid_t> over;
        for (const EndingSession& session : looked) {
            if (advance(session, now))
                over.push_back(session.leader);
        }
        lock.lock();
        const auto isIn = [](const std::vector<pid_t>& leaders, pid_t leader) {
            return std::find(leaders.begin(), leaders.end(), leader) != leaders.end();
        };
        std::erase_if(state.sessions,
            [&](const EndingSession& session) { return isIn(over, session.leader); });
        for (EndingSession& session : state.sessions) {
            const bool lookedAt = std::any_of(looked.begin(), looked.end(),
                [&session](const EndingSession& l) { return l.leader == session.leader; });
            session.hungUp = session.hungUp || lookedAt;
        }
        state.changed.notify_all();
        if (!state.sessions.empty())
            state.changed.wait_for(lock, kCheckInterval);
    }
    state.watching = false;
}

} // namespace

void endSession(pid_t leader, LeaderState state)
{
    EndingSessions& sessions = endingSessions();
    const std::lock_guard lock(sessions.mutex);
    sessions.sessions.push_back({leader, state, Clock::now() + kSessionGracePeriod});
    if (sessions.watching) {
        sessions.changed.notify_all(); // the new session is hung up at once
    } else {
        sessions.watching = true;
        std::thread(watch).detach();
    }
}

void waitForEndingSessions()
{
    EndingSessions& state = endingSessions();
    std::unique_lock lock(state.mutex);
    if (state.sessions.empty())
        return;
    const Clock::time_point lastKill = std::max_element(state.sessions.begin(),
        state.sessions.end(), [](const EndingSession& a, const EndingSession& b) {
            return a.killAt < b.killAt;
        })->killAt;
    state.changed.wait_until(
        lock, lastKill + kKillDelivery, [&state] { return state.sessions.empty(); });
}

} // namespace pty
