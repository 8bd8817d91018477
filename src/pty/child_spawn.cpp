#include "pty/child_spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pty {

namespace {

// The exit status of a child whose program could not be executed, as a shell reports it.
constexpr int kExecFailedStatus = 127;
// The child runs on its own small stack until execve replaces it; it only makes system calls.
constexpr std::size_t kChildStackBytes = 128 * 1024;

std::vector<char*> nullTerminated(const std::string* first, const std::vector<std::string>& rest)
{
    std::vector<char*> pointers;
    pointers.reserve(rest.size() + 2);
    if (first)
        pointers.push_back(const_cast<char*>(first->c_str()));
    for (const std::string& item : rest)
        pointers.push_back(const_cast<char*>(item.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// Everything the child needs, prepared by the parent: the child shares the parent's memory until
// it executes the program, so it must not allocate, and it reports a failed exec in execErrno.
struct ChildPlan {
    int slaveFd;
    const char* workingDirectory;
    const char* executable;
    char* const* argv;
    char* const* envp;
    int execErrno = 0;
};

// Sets this thread's signal mask through the system call: sigfillset and pthread_sigmask leave
// out the two signals the C library keeps for itself (thread cancellation, set*id broadcasts),
// whose handlers must not run in the child either.
void setThreadSignalMask(const sigset_t& mask, sigset_t* previous)
{
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &mask, previous, _NSIG / 8);
}

// Closes every descriptor above the standard streams, whoever opened it: what the application
// inherited from its own launcher must not reach the shell either.
void closeInheritedDescriptors()
{
    if (close_range(STDERR_FILENO + 1, ~0U, 0) == 0)
        return;
    rlimit limit{};
    const rlim_t highest = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        ? limit.rlim_cur
        : 65536;
    for (rlim_t fd = STDERR_FILENO + 1; fd < highest; ++fd)
        close(static_cast<int>(fd));
}

// Runs in the child, which shares the parent's memory and has every signal blocked until its
// handlers are back to their defaults, so no handler of the parent ever runs here. Only
// async-signal-safe calls: the parent may have other threads, whose locks are in any state.
__attribute__((no_sanitize("address", "undefined"))) int runChild(void* argument)
{
    ChildPlan& plan = *static_cast<ChildPlan*>(argument);
    setsid();
    ioctl(plan.slaveFd, TIOCSCTTY, 0);
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        // dup2 onto the descriptor itself would keep its close-on-exec flag.
        if (plan.slaveFd == stream)
            fcntl(stream, F_SETFD, 0);
        else
            dup2(plan.slaveFd, stream);
    }
    closeInheritedDescriptors();

    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &defaultAction, nullptr);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigprocmask(SIG_SETMASK, &noSignals, nullptr);

    if (*plan.workingDirectory != '\0')
        (void)chdir(plan.workingDirectory);
    execve(plan.executable, plan.argv, plan.envp);

    plan.execErrno = errno;
    _exit(kExecFailedStatus);
}

} // namespace

std::optional<SpawnedChild> spawnChild(const LaunchRequest& request, int slaveFd)
{
    // Built before the child starts: it must not allocate.
    const std::vector<char*> argv = nullTerminated(&request.executable, request.arguments);
    const std::vector<char*> envp = nullTerminated(nullptr, request.environment);
    ChildPlan plan{slaveFd, request.workingDirectory.c_str(), request.executable.c_str(),
        argv.data(), envp.data()};
    const auto stack = std::make_unique<char[]>(kChildStackBytes);

    // The child shares this process's memory and this thread waits until it has executed the
    // program or ended (vfork semantics): no copy of the application's address space is made, so
    // starting a session costs the same however large the application has grown.
    sigset_t allSignals, previousMask{};
    std::memset(&allSignals, 0xff, sizeof allSignals);
    setThreadSignalMask(allSignals, &previousMask);
    const pid_t pid =
        clone(runChild, stack.get() + kChildStackBytes, CLONE_VM | CLONE_VFORK | SIGCHLD, &plan);
    setThreadSignalMask(previousMask, nullptr);
    if (pid < 0)
        return std::nullopt;
    return SpawnedChild{pid, plan.execErrno != 0};
}

} // namespace pty
