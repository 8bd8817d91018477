#pragma once

#include <QString>

#include <optional>
#include <variant>

#include "terminal/key_input.h"

class QKeyEvent;

namespace hosted {

/// What a key press means to the terminal: text to insert as typed (printable characters
/// without Control or Alt), a key for the key encoder, or nothing the terminal uses.
using KeyMeaning = std::variant<std::monostate, QString, term::KeyInput>;

/// Translates a Qt key press. When `altIsMeta` is false, Alt is ignored, so Alt combinations
/// type what the key types.
KeyMeaning translateKey(const QKeyEvent& event, bool altIsMeta);

} // namespace hosted
