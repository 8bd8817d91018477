#include "hosted/base_layout_key.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <xkbcommon/xkbcommon.h>

namespace hosted {

char32_t baseLayoutCharacter(quint32 keycode)
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // X keycodes run from 8 to 255; a synthesised event carries 0.
    if (display == nullptr || keycode < 8 || keycode > 255)
        return 0;
    const KeySym keysym = XkbKeycodeToKeysym(display, KeyCode(keycode), 0, 0);
    if (keysym == NoSymbol)
        return 0;
    return char32_t(xkb_keysym_to_utf32(xkb_keysym_t(keysym)));
}

} // namespace hosted
