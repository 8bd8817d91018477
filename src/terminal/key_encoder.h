#pragma once

#include <string>

#include "terminal/key_input.h"
#include "terminal/modes.h"

namespace term {

/// The bytes a key event sends in the given modes; empty when it sends nothing. Without a
/// keyboard protocol requested by the program these are xterm's bytes (with modifyOtherKeys
/// when set), and key releases send nothing.
std::string encodeKey(const KeyInput& key, const Modes& modes, const KeyOptions& options = {});

/// xterm's bytes for a key press (the keyboard protocol's flags ignored).
std::string encodeLegacyKey(const KeyInput& key, const Modes& modes, const KeyOptions& options);
/// The bytes of the progressive-enhancement keyboard protocol for modes.keyboardFlags.
std::string encodeProtocolKey(const KeyInput& key, const Modes& modes, const KeyOptions& options);

} // namespace term
