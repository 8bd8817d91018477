#pragma once

#include <string>

#include "terminal/key_input.h"
#include "terminal/modes.h"

namespace term {

/// The bytes an xterm sends for a key in the given modes; empty when the key sends nothing.
std::string encodeKey(const KeyInput& key, const Modes& modes, const KeyOptions& options = {});

} // namespace term
