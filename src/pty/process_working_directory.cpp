#include "pty/process_working_directory.h"

#include <limits.h>
#include <unistd.h>

namespace pty {

std::optional<std::string> processWorkingDirectory(pid_t pid)
{
    const std::string link = "/proc/" + std::to_string(pid) + "/cwd";
    char path[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    // A full buffer may be a truncated path.
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof path)
        return std::nullopt;
    return std::string(path, static_cast<std::size_t>(length));
}

} // namespace pty
