#pragma once

#include <string>
#include <vector>

namespace pty_test {

struct ToolRun {
    int exitCode = -1; ///< -1 when the tool did not exit normally
    std::string output; ///< what it wrote to standard output
};

/// Runs a program with the arguments, `input` as its standard input, and collects its output.
ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
    const std::string& input = "");

} // namespace pty_test
