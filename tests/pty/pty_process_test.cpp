/*
 * Starts real programs on pseudo-terminals and checks them from both sides: what the child reports
 * about itself, and what the kernel says about its process id and descriptors. A typical test
 * builds a launch request, starts it, reads the master until some text or the end, then waits for
 * the exit status. The closing tests go further: after terminate() or destruction, leftover
 * processes get a grace period, and waitForEndingSessions() returns once they have been dealt
 * with. Waiting for a line of output before acting is what keeps the tests from racing the shell's
 * startup.
 */
#include "pty/pty_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "pty/session_ending.h"
#include "pty_test_helpers.h"

namespace {

using namespace pty_test;
using pty::ExitStatus;
using pty::PtyProcess;

// The kernel separates arguments and variables with NUL, which tr turns into newlines. An empty
// argument therefore shows as an empty line, the one before the first "--".
TEST(PtyProcess, ChildGetsExactlyTheArgumentsEnvironmentAndDirectory)
{
    TempDirectory directory;
    // /proc shows what execve received, before the shell adds anything of its own.
    pty::LaunchRequest request = shellRequest(
        "tr '\\0' '\\n' < /proc/$$/cmdline; echo --; tr '\\0' '\\n' < /proc/$$/environ; echo --; "
        "readlink /proc/$$/cwd",
        {"zero", "two words", ""});
    // The output must match this list exactly, so nothing from the test's own environment may be
    // added.
    request.environment = {"PATH=/usr/bin:/bin", "SPACED=a b", "EMPTY="};
    request.workingDirectory = directory.path();
    PtyProcess process;
    ASSERT_TRUE(process.start(request));

    EXPECT_EQ(readUntilClosed(process),
        "/bin/sh\n-c\n" + request.arguments[1] +
            "\nzero\ntwo words\n\n--\n"
            "PATH=/usr/bin:/bin\nSPACED=a b\nEMPTY=\n--\n" +
            directory.path().string() + "\n");
    EXPECT_EQ(waitForExit(process), ExitStatus{0});
}

// An unusable directory is no reason to fail the start: the child runs in the directory of the
// test process. One path does not exist, the other exists but is a file.
TEST(PtyProcess, DirectoryThatCannotBeEnteredLeavesTheChildWhereItWas)
{
    TempDirectory directory;
    const std::filesystem::path file = directory.path() / "plain-file";
    std::ofstream(file) << "x";
    for (const std::string& unusable : {std::string("/nonexistent/quillnest"), file.string()}) {
        SCOPED_TRACE(unusable);
        pty::LaunchRequest request = shellRequest("readlink /proc/$$/cwd");
        request.workingDirectory = unusable;
        PtyProcess process;
        ASSERT_TRUE(process.start(request));
        EXPECT_EQ(readUntilClosed(process), std::filesystem::current_path().string() + "\n");
    }
}

// A normal exit keeps its code, and death by signal becomes 128 plus the signal number, as shells
// report it: SIGKILL (9) gives 137, SIGSEGV (11) gives 139.
TEST(PtyProcess, ReportsTheExitStatusAUserExpects)
{
    struct Case {
        const char* script;
        int code;
    } cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"exit 255", 255},
        {"kill -KILL $$", 128 + SIGKILL},
        {"kill -SEGV $$", 128 + SIGSEGV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PtyProcess process;
        ASSERT_TRUE(process.start(shellRequest(c.script)));
        const pid_t pid = process.childPid();
        EXPECT_EQ(waitForExit(process), ExitStatus{c.code});
        // The kernel hands out a child's status once, so later calls must answer from a stored
        // copy.
        EXPECT_EQ(process.pollExit(), ExitStatus{c.code}) << "the status stays once reaped";
        // A zombie would still have its process id; the timeout of 0 leaves no time for a later
        // reaping.
        EXPECT_TRUE(processVanishes(pid, 0ms)) << "reaped, not a zombie";
    }
}

// start() succeeds even though the exec fails, because a child was created. The three paths are
// missing, not executable and a directory.
TEST(PtyProcess, ExecutableThatCannotRunGivesAChildEndingWith127)
{
    for (const char* executable : {"/nonexistent/program", "/etc/hostname", "/tmp"}) {
        SCOPED_TRACE(executable);
        pty::LaunchRequest request;
        request.executable = executable;
        PtyProcess process;
        ASSERT_TRUE(process.start(request));
        // pollExit() is called without waiting, so start() itself must have learned that the exec
        // failed.
        EXPECT_EQ(process.pollExit(), ExitStatus{127}) << "known as soon as start returns";
        EXPECT_EQ(readUntilClosed(process), "");
    }
}

TEST(PtyProcess, SecondStartIsRefused)
{
    PtyProcess process;
    ASSERT_TRUE(process.start(shellRequest("exit 0")));
    const pid_t first = process.childPid();
    // The refused call must leave the running child alone: the process id stays, and the status is
    // 0 from the first script, not 1.
    EXPECT_FALSE(process.start(shellRequest("exit 1")));
    EXPECT_EQ(process.childPid(), first);
    EXPECT_EQ(waitForExit(process), ExitStatus{0});
}

// Before a start each call gives an empty or failing answer. Reading reports closed, so a loop
// that reads until the end would stop.
TEST(PtyProcess, NothingToReportBeforeStart)
{
    PtyProcess process;
    EXPECT_EQ(process.masterFd(), -1);
    EXPECT_EQ(process.pollExit(), std::nullopt);
    EXPECT_EQ(process.foregroundWorkingDirectory(), std::nullopt);
    EXPECT_FALSE(process.resize({}));
    std::array<char, 16> buffer;
    EXPECT_TRUE(process.readAvailable(buffer).closed);
}

TEST(PtyProcess, TerminateClosesTheMasterSignalsAndStillReaps)
{
    PtyProcess process;
    // exec replaces the shell, so childPid() is the sleep itself and the signals hit it directly.
    ASSERT_TRUE(process.start(shellRequest("exec sleep 100")));
    const pid_t pid = process.childPid();
    process.terminate();
    // The master is gone as soon as terminate() returns, while the exit status can still be
    // collected.
    EXPECT_EQ(process.masterFd(), -1);
    const std::optional<ExitStatus> status = waitForExit(process);
    ASSERT_TRUE(status && status->code);
    // Closing the master hangs the terminal up (SIGHUP) at the same moment as our SIGTERM.
    EXPECT_TRUE(*status->code == 128 + SIGTERM || *status->code == 128 + SIGHUP) << *status->code;
    EXPECT_TRUE(processVanishes(pid, 0ms));
}

// Whether the process has stopped running: gone, or a zombie its new parent has not reaped yet.
bool processEnds(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Opening fails once the process is gone, and getline then fails too, which counts as
        // ended.
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        // The state letter follows the name in parentheses. The name may itself contain ")", so
        // the last one is searched for. In "812 (sleep) Z 1" it is at index 10, and the state at
        // 12.
        if (!std::getline(stat, line) || line.substr(line.rfind(')') + 2, 1) == "Z")
            return true;
        // Checked after the state, so even a timeout of 0 looks once.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

// A session whose shell and background job (in a process group of its own) ignore SIGHUP and
// SIGTERM; returns the job's process id.
pid_t startStubbornSession(PtyProcess& process)
{
    // "set -m" gives the background job its own process group. Ignored signals stay ignored across
    // fork and exec, so the sleep inherits the shell's immunity.
    EXPECT_TRUE(process.start(
        shellRequest("set -m; trap '' HUP TERM; sleep 1000 & echo job=$!; wait; wait")));
    std::string output;
    EXPECT_TRUE(readUntilContains(process, output, "\n"));
    // For "job=4711" the number starts after the "=", and stol stops at the line end.
    return static_cast<pid_t>(std::stol(output.substr(output.find('=') + 1)));
}

TEST(PtyProcess, ClosingEndsTheWholeSessionEvenWhenItIgnoresHangUp)
{
    auto process = std::make_unique<PtyProcess>();
    const pid_t job = startStubbornSession(*process);
    const pid_t shell = process->childPid();
    // With separate groups, a signal to the shell's group alone would miss the job, so the case
    // really tests the whole session.
    ASSERT_NE(getpgid(job), getpgid(shell));
    const auto closed = std::chrono::steady_clock::now();
    // Destruction must return at once and leave the killing for later; the time limits below count
    // from just before it.
    process.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closed, pty::kSessionGracePeriod / 2)
        << "closing does not wait";
    EXPECT_FALSE(processEnds(job, pty::kSessionGracePeriod / 2)) << "the grace period is kept";
    pty::waitForEndingSessions();
    EXPECT_LT(std::chrono::steady_clock::now() - closed, pty::kSessionGracePeriod + 1s);
    EXPECT_TRUE(processVanishes(shell, 0ms)) << "the shell is killed and reaped";
    // The job was the shell's child, so another process inherits and reaps it. A zombie is
    // therefore accepted here, but not for the shell, which is this process's own child.
    EXPECT_TRUE(processEnds(job, 100ms));
}

// The shell ends on the hang-up (it reads from the closed terminal) and is reaped at once; the
// job it left behind ignores the hang-up and must still end.
TEST(PtyProcess, ClosingEndsWhatTheShellLeavesBehind)
{
    pid_t job;
    {
        PtyProcess process;
        // Only the subshell ignores the signals; the shell outside it does not and ends on the
        // hang-up.
        ASSERT_TRUE(process.start(
            shellRequest("set -m; (trap '' HUP TERM; exec sleep 1000) & echo job=$!; read line")));
        std::string output;
        ASSERT_TRUE(readUntilContains(process, output, "\n"));
        job = static_cast<pid_t>(std::stol(output.substr(output.find('=') + 1)));
        process.terminate();
        // Reaps the shell before the object is destroyed, so the job must still be found when its
        // session leader no longer exists.
        ASSERT_TRUE(waitForExit(process)) << "the shell is gone before its tab";
        EXPECT_FALSE(processEnds(job, 50ms));
    }
    pty::waitForEndingSessions();
    EXPECT_TRUE(processEnds(job, 100ms));
}

TEST(PtyProcess, SessionsThatHonourHangUpEndAtOnce)
{
    std::vector<std::unique_ptr<PtyProcess>> processes;
    std::vector<pid_t> shells;
    for (int i = 0; i < 3; ++i) {
        auto& process = processes.emplace_back(std::make_unique<PtyProcess>());
        ASSERT_TRUE(process->start(shellRequest("echo ready; sleep 1000")));
        std::string output;
        // The shell has to be running its script before the close, or the test would measure
        // startup.
        ASSERT_TRUE(readUntilContains(*process, output, "ready"));
        shells.push_back(process->childPid());
    }
    const auto closed = std::chrono::steady_clock::now();
    processes.clear();
    pty::waitForEndingSessions();
    // Sessions that end early must not be held for the full grace period, and three together must
    // not add up to it.
    EXPECT_LT(std::chrono::steady_clock::now() - closed, pty::kSessionGracePeriod / 2);
    for (const pid_t shell : shells)
        EXPECT_TRUE(processVanishes(shell, 0ms));
}

TEST(PtyProcess, ExitFdBecomesReadableWhenTheChildEnds)
{
    PtyProcess process;
    ASSERT_TRUE(process.start(shellRequest("read line")));
    ASSERT_GE(process.exitFd(), 0);
    pollfd watched{process.exitFd(), POLLIN, 0};
    // A result of 0 is a timeout: the descriptor must stay unreadable while the child waits for
    // input.
    EXPECT_EQ(poll(&watched, 1, 50), 0) << "running";
    // Completes the line the script reads, after which the shell exits with 0.
    process.write("\n");
    EXPECT_EQ(poll(&watched, 1, 10000), 1);
    EXPECT_EQ(process.pollExit(), ExitStatus{0});
}

TEST(PtyProcess, ChildHasOnlyTheStandardStreams)
{
    // The first process keeps its master open here, so a descriptor leaking into later children
    // would show up in the second one's list.
    PtyProcess first;
    ASSERT_TRUE(first.start(shellRequest("exec sleep 100")));
    // As a launcher's descriptor reaches the application: open, and not closed on exec.
    const int leftOpen = open("/dev/null", O_RDONLY);
    ASSERT_GE(leftOpen, 0);
    ASSERT_FALSE(fcntl(leftOpen, F_GETFD) & FD_CLOEXEC);
    PtyProcess second;
    // The shell's descriptors, listed by a child of it that holds the directory open itself.
    const bool started = second.start(shellRequest("ls -1 /proc/$$/fd"));
    // Closed before the assertion, which returns from the test when it fails.
    close(leftOpen);
    ASSERT_TRUE(started);
    EXPECT_EQ(readUntilClosed(second), "0\n1\n2\n");
}

TEST(PtyProcess, MasterNeverBlocksAndIsClosedOnExec)
{
    PtyProcess process;
    ASSERT_TRUE(process.start(shellRequest("exec sleep 100")));
    EXPECT_TRUE(fcntl(process.masterFd(), F_GETFL) & O_NONBLOCK);
    EXPECT_TRUE(fcntl(process.masterFd(), F_GETFD) & FD_CLOEXEC);
    std::array<char, 16> buffer;
    // The child prints nothing, so this read must come back empty at once. Size 0 with closed
    // false means "nothing yet", as distinct from the end of the stream.
    const pty::ReadResult silent = process.readAvailable(buffer);
    EXPECT_EQ(silent.size, 0u);
    EXPECT_FALSE(silent.closed);
}

// A blocked mask and ignored signals both survive fork and exec. The test sets one of each in
// itself, SIGUSR1 blocked and SIGUSR2 ignored, and the child must start with neither.
TEST(PtyProcess, ChildLeadsItsSessionWithDefaultSignalHandling)
{
    sigset_t blocked, previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previousMask), 0);
    struct sigaction ignore {
    }, previousAction{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGUSR2, &ignore, &previousAction), 0);

    // The program reads its own status: a shell blocks signals for a moment while it forks.
    PtyProcess process;
    const bool started =
        process.start(shellRequest("exec grep -E '^Sig(Blk|Ign)' /proc/self/status"));
    // Restored before the first assertion on the child, so a failure does not leave the altered
    // signals to later tests.
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    sigaction(SIGUSR2, &previousAction, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(readUntilClosed(process), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");

    PtyProcess leader;
    ASSERT_TRUE(leader.start(shellRequest("exec sleep 100")));
    // A session leader's session id equals its own process id.
    EXPECT_EQ(getsid(leader.childPid()), leader.childPid());
    EXPECT_EQ(tcgetpgrp(leader.masterFd()), leader.childPid())
        << "the pty is its controlling terminal";
}

// stty prints rows before columns, while the request gives columns first: {100, 30} appears as "30
// 100". The "read" holds the shell until the resize is done.
TEST(PtyProcess, SizeIsSetBeforeTheProgramRunsAndOnResize)
{
    pty::LaunchRequest request = shellRequest("stty size; read line; stty size");
    request.size = {100, 30, 800, 600};
    PtyProcess process;
    ASSERT_TRUE(process.start(request));
    std::string output;
    ASSERT_TRUE(readUntilContains(process, output, "30 100\n")) << output;

    ASSERT_TRUE(process.resize({50, 20, 400, 300}));
    // stty does not print the pixel sizes, so they are read from the kernel through the master.
    winsize kernelSize{};
    ASSERT_EQ(ioctl(process.masterFd(), TIOCGWINSZ, &kernelSize), 0);
    EXPECT_EQ(kernelSize.ws_xpixel, 400);
    EXPECT_EQ(kernelSize.ws_ypixel, 300);
    process.write("\n");
    ASSERT_TRUE(readUntilContains(process, output, "20 50\n")) << output;
}

TEST(PtyProcess, WritesThePtyCannotTakeYetAreQueuedInOrder)
{
    TempDirectory directory;
    const std::filesystem::path received = directory.path() / "received";
    const std::filesystem::path go = directory.path() / "go";
    // Counting numbers, "0,1,2,", up to at least 1048576 bytes: a lost, repeated or swapped piece
    // changes the text.
    std::string data;
    for (std::size_t i = 0; data.size() < (1u << 20); ++i)
        data += std::to_string(i) + ',';
    const std::string tail = "<one><two><three>";
    // Raw mode: the bytes reach the program unchanged and unechoed, with no line-length limit.
    // It reads nothing before "go" exists, so the writes cannot all go through at once.
    PtyProcess process;
    // "$0" is the output file and "$1" the go file. head stops after the exact byte count, because
    // raw mode offers no end-of-file character to send.
    ASSERT_TRUE(process.start(shellRequest(
        "stty raw -echo; echo ready; while [ ! -e \"$1\" ]; do sleep 0.01; done; exec head -c " +
            std::to_string(data.size() + tail.size()) + " > \"$0\"",
        {received.string(), go.string()})));
    std::string output;
    // "ready" comes after stty, so no byte is written while the terminal still echoes or edits
    // lines.
    ASSERT_TRUE(readUntilContains(process, output, "ready"));

    process.write(data);
    EXPECT_TRUE(process.hasPendingWrites()) << "a megabyte does not fit in the terminal's buffer";
    // These small writes might fit once the buffer drains, but they must queue behind the pending
    // data to keep the order.
    process.write("<one>");
    process.write("<two>");
    process.write("<three>");
    std::ofstream(go).put('\n');
    // Plays the event loop's part: wait until the master accepts bytes, then flush what fits, and
    // repeat until the queue is empty.
    while (process.hasPendingWrites()) {
        pollfd writable{process.masterFd(), POLLOUT, 0};
        ASSERT_GT(poll(&writable, 1, 10000), 0);
        process.flushPending();
    }
    ASSERT_EQ(waitForExit(process), ExitStatus{0});
    std::stringstream content;
    content << std::ifstream(received).rdbuf();
    // Compared as a bool so that a mismatch prints the size and not a megabyte of text.
    EXPECT_TRUE(content.str() == data + tail) << "received " << content.str().size() << " bytes";
}

TEST(PtyProcess, ForegroundWorkingDirectoryFollowsTheShellAndItsForegroundJob)
{
    TempDirectory directory;
    pty::LaunchRequest request;
    request.executable = "/bin/bash";
    // "-i" turns on job control, which gives foreground jobs their own group; the other options
    // keep startup files from changing the shell.
    request.arguments = {"--norc", "--noprofile", "-i"};
    request.environment = {
        "PATH=/usr/bin:/bin", "TERM=dumb", "PS1=$ ", "HOME=" + directory.path().string()};
    request.workingDirectory = "/";
    PtyProcess process;
    ASSERT_TRUE(process.start(request));

    auto waitForDirectory = [&](const std::string& expected) {
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // An empty result also differs from the expected path, so the loop simply tries again.
        while (process.foregroundWorkingDirectory() != expected) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // The text is not expected to appear. The call drains the shell's output and paces the
            // loop in slices of about 20 ms.
            readUntilContains(process, output, "never printed", 20ms);
        }
        return true;
    };
    process.write("cd '" + directory.path().string() + "'\n");
    EXPECT_TRUE(waitForDirectory(directory.path().string()));
    // A foreground job runs in its own process group, whose leader is what the user looks at.
    process.write("(cd /usr && sleep 5)\n");
    // The shell itself stays in the temporary directory, so "/usr" can only come from the
    // subshell, which lives for about five seconds.
    EXPECT_TRUE(waitForDirectory("/usr"));

    process.terminate();
    // Once terminated there is no terminal to ask for a foreground group, even if the shell has
    // not been reaped yet.
    EXPECT_EQ(process.foregroundWorkingDirectory(), std::nullopt);
    EXPECT_TRUE(waitForExit(process));
}

} // namespace
