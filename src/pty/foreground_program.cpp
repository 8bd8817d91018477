/*
 * Asks the terminal for its foreground process group, then reads the name of the process with that
 * id from /proc, since a group's id is its leader's pid.
 */
#include "pty/foreground_program.h"

#include <fstream>

#include <unistd.h>

namespace pty {

std::optional<std::string> processName(pid_t pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name.empty())
        return std::nullopt;
    return name;
}

std::optional<ForegroundProgram> foregroundProgram(int masterFd, pid_t childPid)
{
    if (masterFd < 0)
        return std::nullopt;
    const pid_t group = tcgetpgrp(masterFd);
    if (group < 1)
        return std::nullopt;
    std::optional<std::string> name = processName(group);
    if (!name)
        return std::nullopt;
    // The child leads its own group, so equal ids mean no other job is in front.
    return ForegroundProgram{std::move(*name), group == childPid};
}

} // namespace pty
