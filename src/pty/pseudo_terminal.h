#pragma once

#include "pty/unique_fd.h"
#include "pty/window_size.h"

#include <optional>

namespace pty {

/// Both sides of a new pseudo-terminal, each close-on-exec; the master is non-blocking.
struct PseudoTerminal {
    UniqueFd master;
    UniqueFd slave;
};

/// Opens a pseudo-terminal of the given size, or nothing when the system has none to give.
std::optional<PseudoTerminal> openPseudoTerminal(const WindowSize& size);

/// Whether the terminal behind `fd` (either side) reads input a line at a time in the kernel
/// (ICANON), as while a program that is no line editor runs; absent when it cannot be told.
std::optional<bool> isCanonicalInputMode(int fd);

/// Sets the size of the terminal behind `fd` (either side).
bool setWindowSize(int fd, const WindowSize& size);

} // namespace pty
