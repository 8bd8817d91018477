#include "pty_test_helpers.h"

#include <poll.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>

namespace pty_test {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Waits for output and appends it; false once the child's side is closed or time is up.
bool readSome(pty::PtyProcess& process, std::string& output, Clock::time_point deadline)
{
    pollfd watch{process.masterFd(), POLLIN, 0};
    if (watch.fd < 0 || poll(&watch, 1, remainingMs(deadline)) <= 0)
        return false;
    std::array<char, 4096> buffer;
    const pty::ReadResult result = process.readAvailable(buffer);
    std::copy_if(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.size),
        std::back_inserter(output), [](char c) { return c != '\r'; });
    return !result.closed;
}

} // namespace

pty::LaunchRequest shellRequest(const std::string& script, std::vector<std::string> positional)
{
    pty::LaunchRequest request;
    request.executable = "/bin/sh";
    request.arguments = {"-c", script};
    request.arguments.insert(request.arguments.end(), positional.begin(), positional.end());
    request.environment = {"PATH=/usr/bin:/bin"};
    return request;
}

std::string readUntilClosed(pty::PtyProcess& process, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::string output;
    while (readSome(process, output, deadline)) {}
    return output;
}

bool readUntilContains(pty::PtyProcess& process, std::string& output, std::string_view needle,
    std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (output.find(needle) == std::string::npos) {
        if (!readSome(process, output, deadline))
            return output.find(needle) != std::string::npos;
    }
    return true;
}

std::optional<pty::ExitStatus> waitForExit(
    pty::PtyProcess& process, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    std::string discarded;
    while (Clock::now() < deadline) {
        if (auto status = process.pollExit())
            return status;
        if (process.masterFd() < 0 || !readSome(process, discarded, Clock::now() + 10ms)) {
            std::this_thread::sleep_for(5ms);
        }
    }
    return std::nullopt;
}

bool processVanishes(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    // A zombie still has its /proc entry; only a reaped child loses it.
    while (std::filesystem::exists("/proc/" + std::to_string(pid))) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

TempDirectory::TempDirectory()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillnest-pty-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category());
    path_ = std::filesystem::canonical(pattern);
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace pty_test
