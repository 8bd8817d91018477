#pragma once

#include <sys/types.h>

namespace pty {

/// Waits for child `pid` on a background thread and collects its status, so a child that
/// outlives its owner never stays a zombie.
void reapInBackground(pid_t pid);

} // namespace pty
