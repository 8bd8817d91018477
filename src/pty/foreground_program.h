#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace pty {

/// The program a terminal's foreground process group runs.
struct ForegroundProgram {
    /// The group leader's command name (/proc/<pid>/comm), such as "vim".
    std::string name;
    /// Whether the group is the terminal's own child (the shell) rather than a program it runs.
    bool isChild = false;
};

/// The command name of process `pid`, or nothing when it cannot be read.
std::optional<std::string> processName(pid_t pid);

/// The foreground program of the terminal whose master is `masterFd` and whose child (a session
/// and group leader) is `childPid`; nothing when the terminal has no foreground group or its
/// leader cannot be read.
std::optional<ForegroundProgram> foregroundProgram(int masterFd, pid_t childPid);

} // namespace pty
