#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace pty {

/// The current directory of process `pid`, or nothing when it cannot be read or is empty.
std::optional<std::string> processWorkingDirectory(pid_t pid);

} // namespace pty
