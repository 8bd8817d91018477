#pragma once

#include <QtGlobal>

namespace hosted {

/// The character the key with X keycode `keycode` types unshifted in the keyboard's first
/// layout group, whichever group is active (the keyboard protocol's "base layout key"); 0 when
/// it types none or the display is not an X server.
char32_t baseLayoutCharacter(quint32 keycode);

} // namespace hosted
