// vt-host: runs a command on a pseudo-terminal through the emulator core, with no window. The
// core answers the program's queries, standard input is typed into the program, and the final
// screen is printed when the command ends. Exits with the command's exit status.

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "executable_lookup.h"
#include "headless_host.h"
#include "screen_text.h"
#include "terminal_options.h"

extern char** environ;

namespace {

constexpr const char* kUsage =
    "usage: vt-host [--cols N] [--rows N] [--scrollback N] [--] COMMAND [ARGUMENT...]\n"
    "Runs COMMAND on a terminal, types standard input into it, prints the final screen.\n";

// The exit status when the command's own could not be had.
constexpr int kUnknownStatus = 1;

struct Options {
    tools::TerminalOptions terminal;
    std::vector<std::string> command;
};

std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const tools::OptionMatch match = tools::takeTerminalOption(argc, argv, i, options.terminal);
        if (match == tools::OptionMatch::Invalid)
            return std::nullopt;
        if (match == tools::OptionMatch::Taken)
            continue;
        if (argument == "--") {
            ++i;
            break;
        } else if (argument.starts_with("-")) {
            return std::nullopt;
        } else {
            break;
        }
    }
    options.command.assign(argv + i, argv + argc);
    if (options.command.empty())
        return std::nullopt;
    return options;
}

// Our own environment, announcing the terminal the core emulates.
std::vector<std::string> childEnvironment()
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!std::string_view(*entry).starts_with("TERM="))
            environment.emplace_back(*entry);
    }
    environment.emplace_back("TERM=xterm-256color");
    return environment;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        return 2;
    }
    const char* searchPath = std::getenv("PATH");
    pty::LaunchRequest request;
    request.executable =
        tools::findExecutable(options->command.front(), searchPath ? searchPath : "");
    request.arguments.assign(options->command.begin() + 1, options->command.end());
    request.environment = childEnvironment();

    const tools::TerminalOptions& size = options->terminal;
    tools::HeadlessHost host(size.columns, size.rows, size.scrollback);
    if (!host.start(request)) {
        std::cerr << "vt-host: cannot create a pseudo-terminal\n";
        return 1;
    }
    const pty::ExitStatus status = host.run(STDIN_FILENO);
    std::cout << tools::screenText(host.terminal(), tools::History::Omit);
    return status.code.value_or(kUnknownStatus);
}
