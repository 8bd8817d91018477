#pragma once

#include "editing/terminal_readout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A right prompt: text the shell drew at the far end of the input's first line, apart from the
/// input start by blanks, before anything was typed (zsh's RPROMPT, fish_right_prompt, a bash
/// prompt that draws one). It is never part of the input.
struct RightPrompt {
    int column = 0;
    std::string text;
    /// Its cells as drawn, styles included: how it is known where a shell that does not know of
    /// it has moved it.
    std::vector<term::Cell> cells = {};
    friend bool operator==(const RightPrompt&, const RightPrompt&) = default;
};

/// Where the shell's current input lies: from its first cell to the boundary after its last
/// character, over every row it wraps onto. A right prompt and a suggestion the shell draws after
/// the cursor lie beyond the end.
struct InputExtent {
    term::AbsPos start;
    term::AbsPos end;
    /// The rows the input takes, from start.line to lastLine.
    int64_t lastLine = 0;
};

/// The current input: from the marked start (or the start of the cursor's line when none is
/// marked, never after the cursor) to the end of its text on its last row. Its rows are the
/// start's row and the rows it wraps onto, down to the cursor's row and the rows that wraps onto
/// when the cursor is further down, and on down to `lowestLine` (the lowest row the cursor
/// reached in this command line) over the rows that continue the input after a line break of a
/// buffer of several lines: rows that begin with an empty cell (fish leaves the prompt's width
/// empty), not counting empty rows at the bottom below the cursor. The end is never after a
/// suggestion the shell shows from `suggestionStart` on. `columns` must be at least 1.
InputExtent currentInputExtent(const TerminalReadout& terminal,
    std::optional<int64_t> markedInputStart, const std::optional<RightPrompt>& rightPrompt,
    std::optional<int64_t> lowestLine = std::nullopt,
    std::optional<term::AbsPos> suggestionStart = std::nullopt);

/// Where the input's text must end at the latest on the row of `inputStart` while `prompt` is
/// shown there whole, at its column or moved left with the end of the row's text: before the
/// empty cells in front of it (but never before `inputStart`, nor before the cursor on that
/// row). Absent when the prompt is not shown there as it was drawn.
std::optional<term::AbsPos> rightPromptCut(
    const TerminalReadout& terminal, term::AbsPos inputStart, const RightPrompt& prompt);

/// The right prompt shown on the line of `inputStart` after it, if any: the first text after at
/// least one blank cell, up to the end of the line's text.
std::optional<RightPrompt> rightPromptAfter(
    const TerminalReadout& terminal, term::AbsPos inputStart);

/// Whether the cells [from, to) of a line are a suggestion the shell drew after the cursor
/// (fish's autosuggestion, zsh-autosuggestions): all in one muted foreground (grey or dim) that
/// differs from the character in front of them.
bool isSuggestion(const term::LineView& line, int from, int to);

/// Where the input start went after the shell drew its prompt and the input again elsewhere (a
/// completion listing above them, a cleared screen): on the cursor's row, or a row that wraps
/// onto it, that begins with `promptTail`, the text the prompt showed in front of the input
/// start at `start`. A prompt drawn after output that did not end its row (a program's last
/// line without a line break) is redrawn without that output: failing the whole text, a row
/// that begins with its end, two cells at least, will do. Absent while the cursor is on the
/// input's own rows, and when no such row is found (the input has not moved).
std::optional<term::AbsPos> relocatedInputStart(
    const TerminalReadout& terminal, term::AbsPos start, const std::string& promptTail);
