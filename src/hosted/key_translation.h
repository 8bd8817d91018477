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

/// Translates a Qt key press, repeat or release. When `altIsMeta` is false, Alt is ignored, so
/// Alt combinations type what the key types. With `everyKeyAsInput` (a program asked for every
/// key as an escape sequence, or for releases), keys that type one character and the modifier
/// keys themselves come as key input too, instead of as text or nothing.
KeyMeaning translateKey(const QKeyEvent& event, bool altIsMeta, bool everyKeyAsInput = false);

} // namespace hosted
