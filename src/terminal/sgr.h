#pragma once

#include <string>

#include "terminal/cell.h"
#include "terminal/sequence.h"

namespace term {

/// Applies SGR parameters (with 16, 256 and 24-bit colours, ';' or ':' forms) to a style.
void applySgr(const Sequence& sequence, Style& style);

/// The SGR parameters that recreate a style from the default, as DECRQSS reports them.
std::string describeSgr(const Style& style);

} // namespace term
