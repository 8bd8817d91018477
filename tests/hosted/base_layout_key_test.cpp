// The base layout key comes from the X server's keymap: the key's symbol in the first group.
#include <QGuiApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "hosted/base_layout_key.h"
#include "hosted/key_translation.h"
#include "terminal/key_encoder.h"

// Last: Xlib's macros (None, KeyPress) clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef KeyPress

namespace {

KeyCode keycodeOf(KeySym keysym)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? XKeysymToKeycode(x11->display(), keysym) : 0;
}

TEST(BaseLayoutKey, IsTheKeysCharacterInTheFirstGroup)
{
    const KeyCode a = keycodeOf(XK_a);
    ASSERT_NE(a, 0);
    EXPECT_EQ(hosted::baseLayoutCharacter(a), U'a');
    EXPECT_EQ(hosted::baseLayoutCharacter(keycodeOf(XK_Return)), U'\r');
    EXPECT_EQ(hosted::baseLayoutCharacter(keycodeOf(XK_Shift_L)), 0u); // types nothing
    EXPECT_EQ(hosted::baseLayoutCharacter(0), 0u); // a synthesised key
}

TEST(BaseLayoutKey, ReachesTheKeyboardProtocolFromAKeyPress)
{
    // Ctrl and the key that is "a" in the first layout, typing a Cyrillic letter in another.
    const QKeyEvent event(
        QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, keycodeOf(XK_a), 0, 0, "\u0444");
    const hosted::KeyMeaning meaning = hosted::translateKey(event, true);
    const term::KeyInput* key = std::get_if<term::KeyInput>(&meaning);
    ASSERT_NE(key, nullptr);
    term::Modes modes;
    modes.keyboardFlags = term::DisambiguateKeys | term::ReportAlternateKeys;
    EXPECT_EQ(term::encodeKey(*key, modes), "\x1b[1092::97;5u");
}

} // namespace
