#include "hosted/zoom_keys.h"

#include <QKeyEvent>

namespace hosted {

std::optional<ZoomKey> zoomKeyOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // Shift is part of typing "+" on most layouts; Alt or Super make it another key.
    if (!(modifiers & Qt::ControlModifier) ||
        (modifiers & ~(Qt::ControlModifier | Qt::ShiftModifier))) {
        return std::nullopt;
    }
    const bool shifted = modifiers & Qt::ShiftModifier;
    switch (event.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return ZoomKey{ZoomKey::Kind::Step, 1};
    case Qt::Key_Minus:
        // Ctrl+Shift+minus is Ctrl+underscore, the shell's undo.
        if (shifted)
            return std::nullopt;
        return ZoomKey{ZoomKey::Kind::Step, -1};
    case Qt::Key_0:
        if (shifted)
            return std::nullopt;
        return ZoomKey{ZoomKey::Kind::Reset, 0};
    default: return std::nullopt;
    }
}

} // namespace hosted
