#pragma once

#include <string>
#include <vector>

#include "pty/window_size.h"

namespace pty {

/// What to run on a new pseudo-terminal. The child gets exactly these: nothing is added to the
/// environment, and the executable is not looked up in PATH.
struct LaunchRequest {
    std::string executable; ///< path passed to execve; also the child's argument zero
    std::vector<std::string> arguments; ///< the arguments after argument zero
    std::vector<std::string> environment; ///< the complete environment, entries "NAME=value"
    std::string
        workingDirectory; ///< where the child starts (empty: here); one it cannot enter leaves it here
    WindowSize size; ///< set on the terminal before the program runs
};

} // namespace pty
