#include "tool_runner.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "pty_test_helpers.h"

namespace pty_test {

namespace {

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

ToolRun runTool(
    const std::string& program, const std::vector<std::string>& arguments, const std::string& input)
{
    TempDirectory directory;
    const std::string inputPath = (directory.path() / "input").string();
    std::ofstream(inputPath, std::ios::binary) << input;
    std::string command = shellQuoted(program);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += shellQuoted(argument);
    }
    command += " < ";
    command += shellQuoted(inputPath);
    command += " 2>/dev/null";

    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    if (status >= 0 && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

} // namespace pty_test
