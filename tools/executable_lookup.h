#pragma once

#include <string>
#include <string_view>

namespace tools {

/// The program a shell would run for `command`: a name with a slash as it is, otherwise the
/// first executable file of that name in the directories of `searchPath` (PATH syntax). A name
/// found nowhere comes back unchanged, so running it fails as it would in a shell.
std::string findExecutable(const std::string& command, std::string_view searchPath);

} // namespace tools
