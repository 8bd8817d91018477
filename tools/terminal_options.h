#pragma once

#include <cstdint>

namespace tools {

/// The terminal the tools emulate: --cols N, --rows N, --scrollback N.
struct TerminalOptions {
    int columns = 80;
    int rows = 24;
    int64_t scrollback = 1000;
};

enum class OptionMatch { Other, Taken, Invalid };

/// Takes argv[index] and its value if it is one of the terminal options, moving index onto the
/// value. Invalid when the value is missing or out of range.
OptionMatch takeTerminalOption(int argc, char** argv, int& index, TerminalOptions& options);

} // namespace tools
