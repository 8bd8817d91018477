#include "pty/child_spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pty/unique_fd.h"

namespace pty {

namespace {

// The exit status of a child whose program could not be executed, as a shell reports it.
constexpr int kExecFailedStatus = 127;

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

// Runs in the forked child, so it calls only async-signal-safe functions: the parent may have
// other threads, whose locks the child inherits in whatever state they were.
[[noreturn]] void runChild(int slaveFd, int reportFd, const char* workingDirectory,
    const char* executable, char* const argv[], char* const envp[])
{
    setsid();
    ioctl(slaveFd, TIOCSCTTY, 0);
    // dup2 onto the descriptor itself would keep its close-on-exec flag.
    if (slaveFd <= STDERR_FILENO)
        slaveFd = fcntl(slaveFd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
        dup2(slaveFd, stream);

    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &defaultAction, nullptr);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigprocmask(SIG_SETMASK, &noSignals, nullptr);

    if (*workingDirectory != '\0')
        (void)chdir(workingDirectory);
    execve(executable, argv, envp);

    const int execErrno = errno;
    (void)::write(reportFd, &execErrno, sizeof execErrno);
    _exit(kExecFailedStatus);
}

} // namespace

std::optional<SpawnedChild> spawnChild(const LaunchRequest& request, int slaveFd)
{
    // Built before fork: the child must not allocate.
    const std::vector<char*> argv = nullTerminated(&request.executable, request.arguments);
    const std::vector<char*> envp = nullTerminated(nullptr, request.environment);

    // The child reports a failed exec through this pipe; a successful exec closes it unwritten.
    int reportPipe[2];
    if (pipe2(reportPipe, O_CLOEXEC) != 0)
        return std::nullopt;
    UniqueFd reportRead(reportPipe[0]);
    UniqueFd reportWrite(reportPipe[1]);

    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        runChild(slaveFd, reportWrite.get(), request.workingDirectory.c_str(),
            request.executable.c_str(), argv.data(), envp.data());
    }
    reportWrite.reset();

    int execErrno = 0;
    ssize_t got;
    do {
        got = read(reportRead.get(), &execErrno, sizeof execErrno);
    } while (got < 0 && errno == EINTR);
    return SpawnedChild{pid, got > 0};
}

} // namespace pty
