#pragma once

#include <cstdint>
#include <optional>

#include "terminal/positions.h"

namespace term {

/// Kinds of shell-integration marks (OSC 133 A/B/C/D).
enum class PromptMarkKind : uint8_t { None, PromptStart, CommandStart, OutputStart, CommandEnd };

/// The shell-integration marks (OSC 133) seen on one line, each with the column where the
/// cursor stood when it came. A later mark of the same kind on the line replaces the earlier.
/// The marks belong to the line's text: erasing the whole row drops them, scrolling and reflow
/// carry them along.
struct PromptMarks {
    static constexpr int16_t kNone = -1;
    static constexpr int32_t kNoStatus = INT32_MIN;

    int16_t promptColumn = kNone; ///< A: the prompt starts here
    int16_t inputColumn = kNone; ///< B: the prompt ends and the user's input starts here
    int16_t commandColumn = kNone; ///< C: the input ended (Return) and the command starts
    int16_t endColumn = kNone; ///< D: the command finished
    int32_t status = kNoStatus; ///< D's exit status, when the shell gave one

    bool hasPromptStart() const { return promptColumn != kNone; }
    bool hasInputStart() const { return inputColumn != kNone; }
    bool hasCommandStart() const { return commandColumn != kNone; }
    bool hasCommandEnd() const { return endColumn != kNone; }
    /// D's exit status; nullopt without a D mark or when the shell gave none.
    std::optional<int> exitStatus() const
    {
        return status == kNoStatus ? std::nullopt : std::optional<int>(status);
    }
    /// Any mark at all. Columns are never negative, so only kNone has the sign bit: the AND of
    /// the four is kNone exactly when none is set (one test on the paths every line takes).
    bool any() const { return (promptColumn & inputColumn & commandColumn & endColumn) != kNone; }
    /// Records a mark of this kind at a column (and D's status).
    void record(PromptMarkKind kind, int column, std::optional<int> exitStatus = std::nullopt);

    friend bool operator==(const PromptMarks&, const PromptMarks&) = default;
};

/// The most recent mark of each kind the terminal saw, wherever it lies now (reflow moves the
/// positions with their characters). A position whose line was dropped from the scrollback, or
/// whose row was erased or rewritten since, is kept as it was: check the line's own marks when
/// it matters.
struct LatestPromptMarks {
    std::optional<AbsPos> promptStart; ///< the last A
    std::optional<AbsPos> inputStart; ///< the last B
    std::optional<AbsPos> commandStart; ///< the last C
    std::optional<AbsPos> commandEnd; ///< the last D
    std::optional<int> exitStatus; ///< the status the last D gave, if it gave one
    /// The kind of the last mark seen of all (None before any): PromptStart or CommandStart
    /// (B) mean the shell is at its prompt, OutputStart (C) that a command runs, CommandEnd (D)
    /// that it finished and no new prompt was marked yet.
    PromptMarkKind last = PromptMarkKind::None;
    /// How many marks were seen in all; grows with every mark, so a change shows a new one.
    uint64_t count = 0;
};

} // namespace term
