#pragma once

#include "terminal/line_view.h"
#include "terminal/positions.h"

#include <cstdint>
#include <functional>
#include <optional>

/// What the command-line editing reads of a terminal, fresh for each operation.
struct TerminalReadout {
    int columns = 0;
    /// Rows the view shows.
    int rows = 0;
    /// The cursor on its true buffer line, whatever the view's scroll position.
    term::AbsPos cursor;
    /// The absolute line shown in the view's top row.
    int64_t displayOffset = 0;
    /// A line by absolute number; absent when it is gone or does not exist yet.
    std::function<std::optional<term::LineView>(int64_t line)> lineAt;
    /// Where the input's text ends at the latest on the row it shares with a right prompt: the
    /// blanks in front of that prompt and the prompt itself are not the row's text. Absent when
    /// no right prompt is shown whole.
    std::optional<term::AbsPos> rightPromptCut = std::nullopt;
};
