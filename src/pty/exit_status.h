#pragma once

#include <optional>

namespace pty {

/// How a child ended, as a user reads it.
struct ExitStatus {
    /// The exit code for a normal exit, 128 + the signal number for a child killed by a signal,
    /// nothing when no status could be had (the child was reaped elsewhere).
    std::optional<int> code;

    bool operator==(const ExitStatus&) const = default;
};

/// Decodes a status from waitpid().
ExitStatus decodeWaitStatus(int waitStatus);

} // namespace pty
