#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bench {

/// The kinds of program output the benchmarks feed.
enum class Workload {
    SeqLines, ///< short numbered lines, as seq prints them: pure scrolling
    ColouredText, ///< words with SGR colour changes every few words
    LongLines, ///< lines of a few thousand characters that wrap
    AltScreenRedraws, ///< full-screen coloured redraws of a 130×40 alternate screen
    WideText, ///< CJK text and emoji mixed with ASCII
};

/// How lines end: as a program writes them to a file, or as a terminal receives them from the
/// kernel's line discipline (which adds the carriage return).
enum class LineEnd { File, Terminal };

/// A deterministic stream of about `bytes` bytes (never less) of the given workload.
std::string generateStream(Workload workload, std::size_t bytes, LineEnd lineEnd);

/// The workload of a name as the tools take it: seq, coloured, long, alt-screen, wide.
std::optional<Workload> workloadNamed(std::string_view name);

} // namespace bench
