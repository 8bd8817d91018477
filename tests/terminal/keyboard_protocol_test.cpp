#include <gtest/gtest.h>

#include "terminal/key_encoder.h"
#include "terminal_fixture.h"

namespace term {
namespace {

using testing::RecordingListener;

TEST(KeyboardProtocol, FlagsArePushedPoppedAndSetPerScreen)
{
    struct Case {
        const char* name;
        const char* input;
        const char* replies;
    };
    const Case cases[] = {
        {"off by default", "\x1b[?u", "\x1b[?0u"},
        {"push", "\x1b[>1u\x1b[?u", "\x1b[?1u"},
        {"push without flags", "\x1b[>1u\x1b[>u\x1b[?u", "\x1b[?0u"},
        {"unknown flags are dropped", "\x1b[>255u\x1b[?u", "\x1b[?31u"},
        {"pop restores", "\x1b[>1u\x1b[>3u\x1b[<u\x1b[?u", "\x1b[?1u"},
        {"pop several", "\x1b[>1u\x1b[>3u\x1b[>7u\x1b[<2u\x1b[?u", "\x1b[?1u"},
        {"popping too many leaves none", "\x1b[>1u\x1b[<9u\x1b[?u", "\x1b[?0u"},
        {"set exactly", "\x1b[>1u\x1b[=12u\x1b[?u", "\x1b[?12u"},
        {"set adds", "\x1b[>1u\x1b[=12;2u\x1b[?u", "\x1b[?13u"},
        {"set removes", "\x1b[>15u\x1b[=5;3u\x1b[?u", "\x1b[?10u"},
        {"the alternate screen has its own",
            "\x1b[>1u\x1b[?1049h\x1b[?u\x1b[>8u\x1b[?u\x1b[?1049l\x1b[?u",
            "\x1b[?0u\x1b[?8u\x1b[?1u"},
        {"RIS clears them",
            "\x1b[>1u\x1b"
            "c\x1b[?u",
            "\x1b[?0u"},
        {"plain CSI u still restores the cursor", "\x1b[3;3H\x1b[s\x1b[H\x1b[u\x1b[6n",
            "\x1b[3;3R"},
        {"modifyOtherKeys off", "\x1b[?4m", "\x1b[>4;0m"},
        {"modifyOtherKeys 2", "\x1b[>4;2m\x1b[?4m", "\x1b[>4;2m"},
        {"modifyOtherKeys reset", "\x1b[>4;2m\x1b[>4m\x1b[?4m", "\x1b[>4;0m"},
        {"modifyOtherKeys disabled", "\x1b[>4;1m\x1b[>4n\x1b[?4m", "\x1b[>4;0m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(20, 5, 10);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(c.input);
        EXPECT_EQ(listener.replies, c.replies);
    }
    Terminal t(20, 5, 10);
    t.feed("\x1b[>5u\x1b[>4;2m");
    EXPECT_EQ(t.modes().keyboardFlags, 5);
    EXPECT_EQ(t.modes().modifyOtherKeys, 2);
}

struct EncodingCase {
    const char* name;
    uint8_t flags;
    KeyInput key;
    const char* bytes;
};

constexpr auto kRelease = KeyEventType::Release;
constexpr auto kRepeat = KeyEventType::Repeat;
constexpr auto kPress = KeyEventType::Press;

TEST(KeyboardProtocol, KeysAreEncodedAsTheFlagsAsk)
{
    const EncodingCase cases[] = {
        // Disambiguate: text, Enter, Tab and Backspace stay; the rest becomes unambiguous.
        {"text", 1, {Key::Character, U'a'}, "a"},
        {"shifted text", 1, {Key::Character, U'A', Shift}, "A"},
        {"escape", 1, {Key::Escape}, "\x1b[27u"},
        {"ctrl+a", 1, {Key::Character, U'a', Control}, "\x1b[97;5u"},
        {"alt+a", 1, {Key::Character, U'a', Alt}, "\x1b[97;3u"},
        {"ctrl+shift+a", 1, {Key::Character, U'a', Control | Shift}, "\x1b[97;6u"},
        {"ctrl+i is not Tab", 1, {Key::Character, U'i', Control}, "\x1b[105;5u"},
        {"super+a", 1, {Key::Character, U'a', Meta}, "\x1b[97;9u"},
        {"enter", 1, {Key::Enter}, "\r"},
        {"tab", 1, {Key::Tab}, "\t"},
        {"backspace", 1, {Key::Backspace}, "\x7f"},
        {"shift+enter", 1, {Key::Enter, 0, Shift}, "\x1b[13;2u"},
        {"ctrl+backspace", 1, {Key::Backspace, 0, Control}, "\x1b[127;5u"},
        {"shift+tab", 1, {Key::Backtab, 0, Shift}, "\x1b[9;2u"},
        {"up", 1, {Key::Up}, "\x1b[A"},
        {"ctrl+up", 1, {Key::Up, 0, Control}, "\x1b[1;5A"},
        {"F1", 1, {Key::F1}, "\x1bOP"},
        {"ctrl+F3", 1, {Key::F3, 0, Control}, "\x1b[13;5~"},
        {"ctrl+delete", 1, {Key::Delete, 0, Control}, "\x1b[3;5~"},
        {"keypad digit types", 1, {Key::Keypad1}, "1"},
        {"ctrl+keypad digit", 1, {Key::Keypad1, 0, Control}, "\x1b[57400;5u"},
        {"modifier keys stay silent", 1, {Key::LeftShift, 0, Shift}, ""},
        {"release without event types", 1, {Key::Character, U'a', 0, kRelease}, ""},
        // Event types.
        {"repeat of ctrl+a", 3, {Key::Character, U'a', Control, kRepeat}, "\x1b[97;5:2u"},
        {"release of a", 3, {Key::Character, U'a', 0, kRelease}, "\x1b[97;1:3u"},
        {"release of up", 3, {Key::Up, 0, 0, kRelease}, "\x1b[1;1:3A"},
        {"repeat of up", 3, {Key::Up, 0, 0, kRepeat}, "\x1b[1;1:2A"},
        {"release of page up", 3, {Key::PageUp, 0, 0, kRelease}, "\x1b[5;1:3~"},
        {"release of enter is not sent", 3, {Key::Enter, 0, 0, kRelease}, ""},
        {"event types alone keep ctrl+a", 2, {Key::Character, U'a', Control}, "\x01"},
        // Alternate keys.
        {"shifted key", 5, {Key::Character, U'A', Control | Shift}, "\x1b[97:65;6u"},
        {"base layout key", 5, {Key::Character, U'\u0444', Control, kPress, U'a'},
            "\x1b[1092::97;5u"},
        {"shifted and base layout key", 5,
            {Key::Character, U'\u0424', Control | Shift, kPress, U'a'}, "\x1b[1092:1060:97;6u"},
        {"base layout key that is the key", 5, {Key::Character, U'a', Control, kPress, U'a'},
            "\x1b[97;5u"},
        {"base layout key as a code", 12, {Key::Character, U'\u0444', 0, kPress, U'a'},
            "\x1b[1092::97u"},
        {"no base layout key without alternate keys", 1,
            {Key::Character, U'\u0444', Control, kPress, U'a'}, "\x1b[1092;5u"},
        // All keys as escape codes, with text.
        {"a as a code", 8, {Key::Character, U'a'}, "\x1b[97u"},
        {"enter as a code", 8, {Key::Enter}, "\x1b[13u"},
        {"shift press", 8, {Key::LeftShift, 0, Shift}, "\x1b[57441;2u"},
        {"release of enter", 10, {Key::Enter, 0, 0, kRelease}, "\x1b[13;1:3u"},
        {"text of a", 24, {Key::Character, U'a'}, "\x1b[97;;97u"},
        {"text of shift+a", 28, {Key::Character, U'A', Shift}, "\x1b[97:65;2;65u"},
        {"no text with ctrl", 24, {Key::Character, U'a', Control}, "\x1b[97;5u"},
        {"non-ASCII", 24, {Key::Character, U'\u00e9'}, "\x1b[233;;233u"},
        // Lock states: reported with keys sent as codes, never turning text into a code.
        {"caps lock types text", 1, {Key::Character, U'A', CapsLockOn}, "A"},
        {"caps lock with ctrl", 1, {Key::Character, U'a', Control | CapsLockOn}, "\x1b[97;69u"},
        {"caps lock with escape", 1, {Key::Escape, 0, CapsLockOn}, "\x1b[27;65u"},
        {"num lock keeps keypad text", 1, {Key::Keypad1, 0, NumLockOn}, "1"},
        {"num lock keeps enter", 1, {Key::Enter, 0, NumLockOn}, "\r"},
        {"caps lock with up", 1, {Key::Up, 0, CapsLockOn}, "\x1b[1;65A"},
        {"num lock with page up", 1, {Key::PageUp, 0, NumLockOn}, "\x1b[5;129~"},
        {"caps lock without the protocol", 0, {Key::Up, 0, CapsLockOn}, "\x1b[A"},
        {"caps lock ctrl+a without the protocol", 0, {Key::Character, U'a', Control | CapsLockOn},
            "\x01"},
        {"caps lock a as a code", 8, {Key::Character, U'A', CapsLockOn}, "\x1b[97;65u"},
        {"num lock keypad as a code", 8, {Key::Keypad1, 0, NumLockOn}, "\x1b[57400;129u"},
        {"both locks with super", 8, {Key::Character, U'a', Meta | CapsLockOn | NumLockOn},
            "\x1b[97;201u"},
        {"text with caps lock", 24, {Key::Character, U'A', CapsLockOn}, "\x1b[97;65;65u"},
    };
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Modes modes;
        modes.keyboardFlags = c.flags;
        EXPECT_EQ(encodeKey(c.key, modes), c.bytes);
    }
    Modes applicationCursor;
    applicationCursor.keyboardFlags = 1;
    applicationCursor.applicationCursorKeys = true;
    EXPECT_EQ(encodeKey({Key::Up}, applicationCursor), "\x1bOA");
}

TEST(KeyboardProtocol, ModifyOtherKeys)
{
    struct Case {
        const char* name;
        uint8_t level;
        KeyInput key;
        const char* bytes;
    };
    const Case cases[] = {
        {"level 2 ctrl+a", 2, {Key::Character, U'a', Control}, "\x1b[27;5;97~"},
        {"level 2 alt+a", 2, {Key::Character, U'a', Alt}, "\x1b[27;3;97~"},
        {"level 2 shift alone types", 2, {Key::Character, U'A', Shift}, "A"},
        {"level 2 ctrl+enter", 2, {Key::Enter, 0, Control}, "\x1b[27;5;13~"},
        {"level 2 shift+enter", 2, {Key::Enter, 0, Shift}, "\x1b[27;2;13~"},
        {"level 2 ctrl+tab", 2, {Key::Tab, 0, Control}, "\x1b[27;5;9~"},
        {"level 2 shift+tab stays", 2, {Key::Backtab, 0, Shift}, "\x1b[Z"},
        {"level 2 ctrl+up stays", 2, {Key::Up, 0, Control}, "\x1b[1;5A"},
        {"level 2 plain enter", 2, {Key::Enter}, "\r"},
        {"level 1 ctrl+a stays", 1, {Key::Character, U'a', Control}, "\x01"},
        {"level 1 ctrl+.", 1, {Key::Character, U'.', Control}, "\x1b[27;5;46~"},
        {"level 1 alt+a stays", 1, {Key::Character, U'a', Alt},
            "\x1b"
            "a"},
        {"level 1 ctrl+enter", 1, {Key::Enter, 0, Control}, "\x1b[27;5;13~"},
        {"off", 0, {Key::Character, U'.', Control}, "."},
        {"releases send nothing", 2, {Key::Character, U'a', Control, kRelease}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Modes modes;
        modes.modifyOtherKeys = c.level;
        EXPECT_EQ(encodeKey(c.key, modes), c.bytes);
    }
}

} // namespace
} // namespace term
