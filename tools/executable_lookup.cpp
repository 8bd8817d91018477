/*
 * Resolves a command name by trying the search path's directories in order, taking the first
 * candidate that access() reports as executable.
 */
#include "executable_lookup.h"

#include <unistd.h>

namespace tools {

std::string findExecutable(const std::string& command, std::string_view searchPath)
{
    if (command.empty() || command.find('/') != std::string::npos)
        return command;
    while (true) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view directory = searchPath.substr(0, colon);
        // An empty PATH entry means the current directory.
        const std::string candidate =
            (directory.empty() ? std::string(".") : std::string(directory)) + "/" + command;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        // Without a colon, substr has already taken the whole remainder, so the last entry was
        // just tried.
        if (colon == std::string_view::npos)
            return command;
        searchPath.remove_prefix(colon + 1);
    }
}

} // namespace tools
