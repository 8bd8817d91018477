#pragma once

#include <functional>

/// Runs the Qt event loop until `condition` holds or `timeoutMs` has passed, and returns whether
/// it held. Tests wait for a shell's echo or a process event with this, never with fixed sleeps.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

/// Runs the event loop for `ms` milliseconds (for letting timers that must NOT fire be seen not
/// to fire, such as a settle delay that a later action restarts).
void processEventsFor(int ms);
