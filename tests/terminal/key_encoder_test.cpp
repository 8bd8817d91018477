#include <gtest/gtest.h>

#include "terminal/key_encoder.h"

namespace term {
namespace {

struct KeyCase {
    const char* name;
    KeyInput key;
    const char* bytes;
};

void runCases(
    std::initializer_list<KeyCase> cases, const Modes& modes, const KeyOptions& options = {})
{
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeKey(c.key, modes, options), c.bytes);
    }
}

TEST(KeyEncoder, NormalMode)
{
    runCases(
        {
            {"up", {Key::Up}, "\x1b[A"},
            {"left", {Key::Left}, "\x1b[D"},
            {"home", {Key::Home}, "\x1b[H"},
            {"end", {Key::End}, "\x1b[F"},
            {"insert", {Key::Insert}, "\x1b[2~"},
            {"delete", {Key::Delete}, "\x1b[3~"},
            {"page up", {Key::PageUp}, "\x1b[5~"},
            {"page down", {Key::PageDown}, "\x1b[6~"},
            {"F1", {Key::F1}, "\x1bOP"},
            {"F4", {Key::F4}, "\x1bOS"},
            {"F5", {Key::F5}, "\x1b[15~"},
            {"F10", {Key::F10}, "\x1b[21~"},
            {"F12", {Key::F12}, "\x1b[24~"},
            {"tab", {Key::Tab}, "\t"},
            {"shift tab", {Key::Tab, 0, Shift}, "\x1b[Z"},
            {"backtab", {Key::Backtab}, "\x1b[Z"},
            {"enter", {Key::Enter}, "\r"},
            {"escape", {Key::Escape}, "\x1b"},
            {"backspace is DEL", {Key::Backspace}, "\x7f"},
            {"control backspace is ^H", {Key::Backspace, 0, Control}, "\x08"},
            {"letter", {Key::Character, U'a'}, "a"},
            {"non-ASCII", {Key::Character, U'\u00e9'}, "\xc3\xa9"},
            {"ctrl+c", {Key::Character, U'c', Control}, "\x03"},
            {"ctrl+C", {Key::Character, U'C', Control | Shift}, "\x03"},
            {"ctrl+[", {Key::Character, U'[', Control}, "\x1b"},
            {"ctrl+/", {Key::Character, U'/', Control}, "\x1f"},
            {"alt+x", {Key::Character, U'x', Alt}, "\x1bx"},
            {"alt+ctrl+x", {Key::Character, U'x', Alt | Control}, "\x1b\x18"},
            {"alt+backspace", {Key::Backspace, 0, Alt}, "\x1b\x7f"},
            {"keypad digit", {Key::Keypad5}, "5"},
            {"keypad enter", {Key::KeypadEnter}, "\r"},
        },
        Modes());
    EXPECT_EQ(encodeKey({Key::Character, U' ', Control}, Modes()), std::string(1, '\0'));
}

TEST(KeyEncoder, Modifiers)
{
    runCases(
        {
            {"shift up", {Key::Up, 0, Shift}, "\x1b[1;2A"},
            {"alt left", {Key::Left, 0, Alt}, "\x1b[1;3D"},
            {"ctrl right", {Key::Right, 0, Control}, "\x1b[1;5C"},
            {"ctrl shift home", {Key::Home, 0, Control | Shift}, "\x1b[1;6H"},
            {"ctrl alt shift end", {Key::End, 0, Control | Alt | Shift}, "\x1b[1;8F"},
            {"meta up", {Key::Up, 0, Meta}, "\x1b[1;9A"},
            {"shift delete", {Key::Delete, 0, Shift}, "\x1b[3;2~"},
            {"ctrl page down", {Key::PageDown, 0, Control}, "\x1b[6;5~"},
            {"shift F1", {Key::F1, 0, Shift}, "\x1b[1;2P"},
            {"ctrl F5", {Key::F5, 0, Control}, "\x1b[15;5~"},
        },
        Modes());
}

TEST(KeyEncoder, ApplicationModesAndOptions)
{
    Modes app;
    app.applicationCursorKeys = true;
    app.applicationKeypad = true;
    runCases(
        {
            {"up", {Key::Up}, "\x1bOA"},
            {"home", {Key::Home}, "\x1bOH"},
            {"modified arrows keep the CSI form", {Key::Up, 0, Control}, "\x1b[1;5A"},
            {"page up is unchanged", {Key::PageUp}, "\x1b[5~"},
            {"keypad 0", {Key::Keypad0}, "\x1bOp"},
            {"keypad 9", {Key::Keypad9}, "\x1bOy"},
            {"keypad enter", {Key::KeypadEnter}, "\x1bOM"},
            {"keypad minus", {Key::KeypadMinus}, "\x1bOm"},
            {"keypad divide", {Key::KeypadDivide}, "\x1bOo"},
        },
        app);

    Modes lnm;
    lnm.newLineMode = true;
    runCases({{"enter in LNM", {Key::Enter}, "\r\n"}}, lnm);

    Modes decbkm;
    decbkm.backarrowSendsBackspace = true;
    runCases({{"DECBKM backspace", {Key::Backspace}, "\x08"}}, decbkm);

    KeyOptions options;
    options.backspaceSendsControlH = true;
    options.altSendsEscape = false;
    runCases(
        {
            {"host asks for ^H", {Key::Backspace}, "\x08"},
            {"alt without meta sends the plain key", {Key::Character, U'x', Alt}, "x"},
        },
        Modes(), options);
}

} // namespace
} // namespace term
