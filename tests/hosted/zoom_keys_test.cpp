/*
 * Feeds a table of hand-made key presses to zoomKeyOf and compares the zoom step or reset it
 * reports with the expected one. No view takes part, since the event goes straight to the
 * function.
 */
#include "hosted/zoom_keys.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using hosted::ZoomKey;

TEST(ZoomKeys, ControlPlusMinusAndZeroZoomOtherKeysDoNot)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ZoomKey> expected;
    };
    const ZoomKey larger{ZoomKey::Kind::Step, 1};
    const ZoomKey smaller{ZoomKey::Kind::Step, -1};
    const ZoomKey reset{ZoomKey::Kind::Reset, 0};
    // Shift is accepted with plus, which some layouts need to type it, but keeps Ctrl+minus from
    // zooming. Alt with Ctrl+0 also gives nullopt, so extra modifiers are not simply ignored.
    const Case cases[] = {
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, larger},
        {"Ctrl+Shift+= types plus", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, larger},
        {"keypad plus", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, larger},
        {"Ctrl+minus", Qt::Key_Minus, Qt::ControlModifier, smaller},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, reset},
        {"plain minus is typing", Qt::Key_Minus, Qt::NoModifier, std::nullopt},
        {"Ctrl+Shift+minus is the shell's undo", Qt::Key_Minus,
            Qt::ControlModifier | Qt::ShiftModifier, std::nullopt},
        {"Ctrl+Alt+0 is another key", Qt::Key_0, Qt::ControlModifier | Qt::AltModifier,
            std::nullopt},
        {"Ctrl+1", Qt::Key_1, Qt::ControlModifier, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(hosted::zoomKeyOf(event), c.expected);
    }
}

} // namespace
