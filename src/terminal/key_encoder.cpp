#include "terminal/key_encoder.h"

#include <optional>

#include "terminal/utf8_encode.h"

namespace term {

namespace {

// xterm's modifier parameter: 1 + Shift(1) + Alt(2) + Control(4) + Meta(8).
int modifierParam(uint8_t modifiers) { return 1 + (modifiers & 0x0F); }

// Keys sent as CSI/SS3 <final>: arrows, Home, End, F1–F4.
std::string letterKey(char final, bool application, uint8_t modifiers)
{
    if (modifiers != NoModifier) {
        return "\x1b[1;" + std::to_string(modifierParam(modifiers)) + final;
    }
    return std::string(application ? "\x1bO" : "\x1b[") + final;
}

// Keys sent as CSI <number> ~: Insert, Delete, Page Up/Down, F5–F12.
std::string tildeKey(int number, uint8_t modifiers)
{
    std::string out = "\x1b[" + std::to_string(number);
    if (modifiers != NoModifier) {
        out += ';';
        out += std::to_string(modifierParam(modifiers));
    }
    return out + "~";
}

std::string withAlt(std::string bytes, uint8_t modifiers, const KeyOptions& options)
{
    if ((modifiers & Alt) && options.altSendsEscape)
        bytes.insert(0, 1, '\x1b');
    return bytes;
}

// Control+key for characters that have a C0 form, as xterm maps them.
std::optional<char> controlCharacter(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return char(c - U'a' + 1);
    if (c >= U'@' && c <= U'_')
        return char(c - U'@');
    switch (c) {
    case U' ':
    case U'2': return char(0x00);
    case U'3': return char(0x1B);
    case U'4': return char(0x1C);
    case U'5': return char(0x1D);
    case U'6': return char(0x1E);
    case U'7':
    case U'/': return char(0x1F);
    case U'8':
    case U'?': return char(0x7F);
    default: return std::nullopt;
    }
}

// modifyOtherKeys: CSI 27 ; modifiers ; code ~ for the keys whose modifiers the usual bytes
// lose (level 1) or for every modified key (level 2); Shift alone still types.
bool modifiesOtherKey(const KeyInput& key, int level)
{
    const uint8_t mods = key.modifiers & kHeldModifiers;
    if (level == 0 || mods == NoModifier || key.type == KeyEventType::Release)
        return false;
    const bool special = key.key != Key::Character;
    if (level == 2)
        return special || mods != Shift;
    if (special)
        return (mods & (Control | Shift)) != 0;
    return (mods & Control) && (!controlCharacter(key.character) || (mods & Shift));
}

std::string otherKey(const KeyInput& key, char32_t code)
{
    return "\x1b[27;" + std::to_string(modifierParam(key.modifiers)) + ";" +
        std::to_string(uint32_t(code)) + "~";
}

std::string characterKey(const KeyInput& key, const Modes& modes, const KeyOptions& options)
{
    if (modifiesOtherKey(key, modes.modifyOtherKeys))
        return otherKey(key, key.character);
    std::string bytes;
    if (key.modifiers & Control) {
        if (auto control = controlCharacter(key.character))
            bytes.push_back(*control);
    }
    if (bytes.empty())
        appendUtf8(bytes, key.character);
    return withAlt(std::move(bytes), key.modifiers, options);
}

std::string keypadKey(const KeyInput& key, const Modes& modes, const KeyOptions& options)
{
    static constexpr char kApplicationFinals[] = "pqrstuvwxynkmjoM";
    static constexpr char kCharacters[] = "0123456789.+-*/\r";
    int index = int(key.key) - int(Key::Keypad0);
    if (modes.applicationKeypad)
        return std::string("\x1bO") + kApplicationFinals[index];
    if (key.key == Key::KeypadEnter)
        return withAlt(modes.newLineMode ? "\r\n" : "\r", key.modifiers, options);
    return withAlt(std::string(1, kCharacters[index]), key.modifiers, options);
}

} // namespace

std::string encodeKey(const KeyInput& key, const Modes& modes, const KeyOptions& options)
{
    if (modes.keyboardFlags != 0)
        return encodeProtocolKey(key, modes, options);
    if (key.type == KeyEventType::Release)
        return {};
    if (modes.modifyOtherKeys != 0) {
        const char32_t code = key.key == Key::Enter ? U'\r'
            : key.key == Key::Tab                   ? U'\t'
            : key.key == Key::Escape                ? U'\x1b'
            : key.key == Key::Backspace             ? U'\x7f'
                                                    : 0;
        if (code != 0 && modifiesOtherKey(key, modes.modifyOtherKeys))
            return otherKey(key, code);
    }
    return encodeLegacyKey(key, modes, options);
}

std::string encodeLegacyKey(const KeyInput& key, const Modes& modes, const KeyOptions& options)
{
    if (key.modifiers & ~kHeldModifiers) {
        // xterm's bytes know nothing of the lock states.
        KeyInput held = key;
        held.modifiers &= kHeldModifiers;
        return encodeLegacyKey(held, modes, options);
    }
    bool app = modes.applicationCursorKeys;
    // Alt reaches the CSI forms as a modifier parameter, not as an ESC prefix.
    const uint8_t mods = key.modifiers;
    switch (key.key) {
    case Key::Character: return characterKey(key, modes, options);
    case Key::Up: return letterKey('A', app, mods);
    case Key::Down: return letterKey('B', app, mods);
    case Key::Right: return letterKey('C', app, mods);
    case Key::Left: return letterKey('D', app, mods);
    case Key::Home: return letterKey('H', app, mods);
    case Key::End: return letterKey('F', app, mods);
    case Key::F1: return letterKey('P', true, mods);
    case Key::F2: return letterKey('Q', true, mods);
    case Key::F3: return letterKey('R', true, mods);
    case Key::F4: return letterKey('S', true, mods);
    case Key::Insert: return tildeKey(2, mods);
    case Key::Delete: return tildeKey(3, mods);
    case Key::PageUp: return tildeKey(5, mods);
    case Key::PageDown: return tildeKey(6, mods);
    case Key::F5: return tildeKey(15, mods);
    case Key::F6: return tildeKey(17, mods);
    case Key::F7: return tildeKey(18, mods);
    case Key::F8: return tildeKey(19, mods);
    case Key::F9: return tildeKey(20, mods);
    case Key::F10: return tildeKey(21, mods);
    case Key::F11: return tildeKey(23, mods);
    case Key::F12: return tildeKey(24, mods);
    case Key::Tab:
        if (mods & Shift)
            return "\x1b[Z";
        return withAlt("\t", mods, options);
    case Key::Backtab: return "\x1b[Z";
    case Key::Enter: return withAlt(modes.newLineMode ? "\r\n" : "\r", mods, options);
    case Key::Escape: return withAlt("\x1b", mods, options);
    case Key::Backspace: {
        bool controlH = options.backspaceSendsControlH || modes.backarrowSendsBackspace;
        // Control inverts the choice, as in xterm, so both codes stay reachable.
        if (mods & Control)
            controlH = !controlH;
        return withAlt(controlH ? "\x08" : "\x7f", mods, options);
    }
    case Key::LeftShift:
    case Key::LeftControl:
    case Key::LeftAlt:
    case Key::LeftSuper:
    case Key::RightShift:
    case Key::RightControl:
    case Key::RightAlt:
    case Key::RightSuper:
    case Key::CapsLock:
    case Key::NumLock: return {};
    default: return keypadKey(key, modes, options);
    }
}

} // namespace term
