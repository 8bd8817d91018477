#pragma once

#include "editing/character_classes.h"
#include "editing/terminal_readout.h"

#include <cstdint>

/// Counting cells as the shell's line editor counts its characters: a wide character is one
/// character over two cells (its placeholder cell counts for nothing), a combining mark belongs
/// to the cell of the character it joins, a grapheme cluster in one cell counts each of its
/// code points that takes space (as readline does: one Left per emoji of a ZWJ sequence, per
/// regional indicator of a flag), and the cells after a line's text are not characters at all.
/// A line that does not wrap onto the next ends in a line break,
/// which a line editor with a buffer of several lines (fish, zle) counts as one character; the
/// empty cells it leaves in front of the next line's text (fish aligns the lines of its buffer
/// with the prompt) are not characters either.

/// One past the last cell of a line's text: its used length, less, on the cursor's line when it
/// does not wrap, the spaces after the cursor at its end. Line editors such as zsh's erase what follows the cursor
/// by writing spaces over it, which the screen cannot tell from typed ones; counting them would
/// type them back on undo and delete characters too many with a selection that takes them in.
int lineTextEnd(const TerminalReadout& terminal, int64_t lineNumber, const term::LineView& line);

/// The first cell of a line's text: 0 on a line that the line before runs on into, else the
/// first cell that is not empty (the line's used length when there is none).
int lineTextStart(const TerminalReadout& terminal, int64_t lineNumber, const term::LineView& line);

/// Whether a line ends in a line break: its text did not wrap at the right margin.
bool endsInLineBreak(const term::LineView& line);

/// The characters in the cells from boundary `from` up to boundary `to` (end.column may equal
/// the column count), over as many lines as they span; zero when `to` is not after `from`.
/// With `learned`, each cell counts the steps its shell was seen to need besides.
int64_t charactersBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to,
    const LearnedCharacterSteps& learned = {});

/// The units of each class in the cells from boundary `from` up to boundary `to`, counted over
/// the same cells as charactersBetween.
CharacterUnits characterUnitsBetween(
    const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to);

/// The signed number of character steps that takes the cursor from `from` to `to`: negative
/// when `to` lies before `from`.
int64_t characterStepsBetween(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to,
    const LearnedCharacterSteps& learned = {});
