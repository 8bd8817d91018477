#pragma once

#include <cstdint>

// The ranges of the numeric settings, as the preferences window offers them. A number read from
// the settings file outside its range is clamped into it, so a hand-edited file can neither make
// the text invisible nor ask for more memory than the machine has.

inline constexpr double kSmallestFontSize = 12.0; ///< points
inline constexpr double kLargestFontSize = 18.0; ///< points
/// The fewest lines of scrollback and entries of history.
inline constexpr std::int64_t kFewestLines = 100;
inline constexpr std::int64_t kMostScrollbackLines = 1'000'000;
inline constexpr std::int64_t kMostHistoryEntries = 1'000'000;
