#pragma once

#include <Qt>

#include <optional>
#include <string_view>

namespace hosted {

/// The Qt shape for a pointer a program names with OSC 22: an X cursor-font name ("left_ptr",
/// "xterm", "hand2", "watch", "fleur", "sb_h_double_arrow", …) or a CSS cursor name ("default",
/// "text", "pointer", "wait", "move", "ew-resize", …). Nothing for a name Qt has no shape for.
std::optional<Qt::CursorShape> pointerShapeNamed(std::string_view name);

} // namespace hosted
