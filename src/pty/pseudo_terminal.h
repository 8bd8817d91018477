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

/// Sets the size of the terminal behind `fd` (either side).
bool setWindowSize(int fd, const WindowSize& size);

} // namespace pty
