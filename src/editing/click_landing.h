#pragma once

#include "editing/character_classes.h"
#include "editing/terminal_readout.h"

#include <cstdint>
#include <optional>

/// Judging where the moves of a click took the shell's cursor, and why they missed.

/// Whether the shell's cursor on the screen shows its place in the line wherever it stands in
/// the cells [from, to): every cell there is drawn as wide as its code points measure.
bool drawsAsMeasured(const TerminalReadout& terminal, term::AbsPos from, term::AbsPos to);

/// The one class of characters that can explain a miss over the cells between two boundaries
/// (in either order), with its units there.
struct CountedClass {
    CharacterClass kind;
    int64_t units;
};

/// The sole class other than plain characters with units in the cells between `a` and `b`;
/// absent when there are several, or none, or when the cells hold text that may stand for a
/// character the shell shows otherwise than it counts it: blanks in a row (a tab is drawn as
/// blanks up to the next tab stop), a caret notation (^X for a control) or a hexadecimal
/// notation in angle brackets (zsh's <0301> for a mark it does not combine).
std::optional<CountedClass> soleCountedClass(
    const TerminalReadout& terminal, term::AbsPos a, term::AbsPos b);
