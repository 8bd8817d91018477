#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pty/pty_process.h"

namespace pty_test {

using namespace std::chrono_literals;

/// /bin/sh -c `script` with a minimal environment and the given positional arguments.
pty::LaunchRequest shellRequest(
    const std::string& script, std::vector<std::string> positional = {});

/// Reads until the child's side is closed (or the time-out); carriage returns removed.
std::string readUntilClosed(pty::PtyProcess& process, std::chrono::milliseconds timeout = 10s);

/// Appends output to `output` (carriage returns removed) until it contains `needle`.
bool readUntilContains(pty::PtyProcess& process, std::string& output, std::string_view needle,
    std::chrono::milliseconds timeout = 10s);

/// Polls pollExit() until the child has ended, draining its output meanwhile.
std::optional<pty::ExitStatus> waitForExit(
    pty::PtyProcess& process, std::chrono::milliseconds timeout = 10s);

/// Whether process `pid` is gone entirely (neither running nor a zombie) within the time-out.
bool processVanishes(pid_t pid, std::chrono::milliseconds timeout = 10s);

/// A fresh directory, removed with everything in it when this goes away.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace pty_test
