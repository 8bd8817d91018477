#pragma once

#include <QString>

#include <optional>

/// The line written into a tab's terminal when its shell ends: "[process exited with code 3]"
/// on a line of its own, or "unknown" in place of the code when no status could be had.
QString terminationNotice(std::optional<int> exitCode);

/// The line written into a tab's terminal when its shell could not be started at all (no
/// pseudo-terminal or no process could be made), naming the program.
QString startFailureNotice(const QString& program);

/// The line that says a command given to run in a tab is not on PATH, as a shell words it:
/// "quillnest: htpo: command not found", without line ending.
QString commandNotFoundNotice(const QString& program);
