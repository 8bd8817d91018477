// The progressive-enhancement keyboard protocol: CSI code[:shifted] ; modifiers[:event] ;
// text u, and the CSI 1 ; modifiers <letter> and CSI number ; modifiers ~ forms of the
// functional keys.
#include <utf8proc.h>

#include "terminal/key_encoder.h"
#include "terminal/utf8_encode.h"

namespace term {

namespace {

// How the protocol names a key: a number and the final byte ('u', '~' or a letter, whose
// number is always 1).
struct ProtocolCode {
    uint32_t number = 0;
    char final = 'u';
};

char32_t lowered(char32_t c) { return char32_t(utf8proc_tolower(utf8proc_int32_t(c))); }

ProtocolCode protocolCode(const KeyInput& key)
{
    switch (key.key) {
    case Key::Character: return {uint32_t(lowered(key.character)), 'u'};
    case Key::Escape: return {27, 'u'};
    case Key::Enter: return {13, 'u'};
    case Key::Tab:
    case Key::Backtab: return {9, 'u'};
    case Key::Backspace: return {127, 'u'};
    case Key::Insert: return {2, '~'};
    case Key::Delete: return {3, '~'};
    case Key::PageUp: return {5, '~'};
    case Key::PageDown: return {6, '~'};
    case Key::Up: return {1, 'A'};
    case Key::Down: return {1, 'B'};
    case Key::Right: return {1, 'C'};
    case Key::Left: return {1, 'D'};
    case Key::Home: return {1, 'H'};
    case Key::End: return {1, 'F'};
    case Key::F1: return {1, 'P'};
    case Key::F2: return {1, 'Q'};
    case Key::F3: return {13, '~'}; // CSI 1 R would read as a cursor position report
    case Key::F4: return {1, 'S'};
    case Key::F5: return {15, '~'};
    case Key::F6: return {17, '~'};
    case Key::F7: return {18, '~'};
    case Key::F8: return {19, '~'};
    case Key::F9: return {20, '~'};
    case Key::F10: return {21, '~'};
    case Key::F11: return {23, '~'};
    case Key::F12: return {24, '~'};
    case Key::KeypadDecimal: return {57409, 'u'};
    case Key::KeypadDivide: return {57410, 'u'};
    case Key::KeypadMultiply: return {57411, 'u'};
    case Key::KeypadMinus: return {57412, 'u'};
    case Key::KeypadPlus: return {57413, 'u'};
    case Key::KeypadEnter: return {57414, 'u'};
    case Key::LeftShift: return {57441, 'u'};
    case Key::LeftControl: return {57442, 'u'};
    case Key::LeftAlt: return {57443, 'u'};
    case Key::LeftSuper: return {57444, 'u'};
    case Key::RightShift: return {57447, 'u'};
    case Key::RightControl: return {57448, 'u'};
    case Key::RightAlt: return {57449, 'u'};
    case Key::RightSuper: return {57450, 'u'};
    case Key::CapsLock: return {57358, 'u'};
    case Key::NumLock: return {57360, 'u'};
    default: // the keypad digits
        return {57399 + uint32_t(int(key.key) - int(Key::Keypad0)), 'u'};
    }
}

bool isModifierKey(Key key) { return key >= Key::LeftShift && key <= Key::NumLock; }
bool isKeypadKey(Key key) { return key >= Key::Keypad0 && key <= Key::KeypadEnter; }

// Keys that type text when at most Shift is held: characters and the keypad's.
bool typesText(const KeyInput& key, uint8_t mods)
{
    return (key.key == Key::Character || isKeypadKey(key.key)) && (mods & ~Shift) == 0;
}

// The modifier keys held; the lock states stay out of the choices between text and codes.
uint8_t modifiersOf(const KeyInput& key)
{
    uint8_t mods = key.modifiers & kHeldModifiers;
    if (key.key == Key::Backtab)
        mods |= Shift;
    return mods;
}

// Whether the key keeps the bytes it sends without the protocol.
bool keepsLegacyBytes(const KeyInput& key, uint8_t mods, uint8_t flags)
{
    if (flags & ReportAllKeys)
        return false;
    if (key.type == KeyEventType::Release)
        return false;
    if (typesText(key, mods))
        return true;
    // Enter, Tab and Backspace stay as they are, so that a shell stays usable after a program
    // that set the flags ended without clearing them.
    if ((key.key == Key::Enter || key.key == Key::Tab || key.key == Key::Backspace) &&
        mods == NoModifier)
        return true;
    if (key.key == Key::Backtab && !(flags & DisambiguateKeys))
        return true;
    if (!(flags & DisambiguateKeys))
        return key.key == Key::Character || key.key == Key::Escape ||
            key.type == KeyEventType::Press;
    // The functional keys already carry their modifiers in the usual bytes, except F3, whose
    // CSI 1 ; m R would read as a cursor position report.
    if (key.key == Key::F3 && mods != NoModifier)
        return false;
    const bool textLike = key.key == Key::Character || key.key == Key::Escape ||
        key.key == Key::Enter || key.key == Key::Tab || key.key == Key::Backtab ||
        key.key == Key::Backspace || isKeypadKey(key.key);
    // Those sent in their usual bytes then carry the lock states the way the rest do.
    const bool locks = key.modifiers & (CapsLockOn | NumLockOn);
    return !textLike && key.type == KeyEventType::Press && !locks;
}

} // namespace

std::string encodeProtocolKey(const KeyInput& key, const Modes& modes, const KeyOptions& options)
{
    const uint8_t flags = modes.keyboardFlags;
    if (key.type == KeyEventType::Release && !(flags & ReportKeyEventTypes))
        return {};
    if (isModifierKey(key.key) && !(flags & ReportAllKeys))
        return {};
    const uint8_t mods = modifiersOf(key);
    if (keepsLegacyBytes(key, mods, flags)) {
        if (key.key == Key::Character && mods == NoModifier) {
            std::string text;
            appendUtf8(text, key.character);
            return text;
        }
        return encodeLegacyKey(key, modes, options);
    }
    // Enter, Tab and Backspace report no releases unless every key is reported.
    if (key.type == KeyEventType::Release && !(flags & ReportAllKeys) &&
        (key.key == Key::Enter || key.key == Key::Tab || key.key == Key::Backspace))
        return {};

    const ProtocolCode code = protocolCode(key);
    std::string first = std::to_string(code.number);
    if ((flags & ReportAlternateKeys) && key.key == Key::Character) {
        // code:shifted:base, either alternate left out (with its colon, when last) if it is
        // the code itself.
        const bool shifted = (mods & Shift) && key.character != code.number;
        const char32_t base = lowered(key.baseLayoutCharacter);
        if (shifted)
            first += ':' + std::to_string(uint32_t(key.character));
        if (base != 0 && base != code.number)
            first += (shifted ? ":" : "::") + std::to_string(uint32_t(base));
    }
    std::string second;
    const bool reportsEvent = (flags & ReportKeyEventTypes) && key.type != KeyEventType::Press;
    // A key sent as a code reports the lock states too.
    const int reported = mods | (key.modifiers & (CapsLockOn | NumLockOn));
    if (reported != NoModifier || reportsEvent) {
        second = std::to_string(1 + reported);
        if (reportsEvent) {
            second += ':';
            second += std::to_string(int(key.type));
        }
    }
    std::string third;
    if ((flags & ReportKeyText) && key.key == Key::Character && typesText(key, mods) &&
        key.type != KeyEventType::Release) {
        third = std::to_string(uint32_t(key.character));
    }

    std::string out = "\x1b[";
    const bool letterFinal = code.final != 'u' && code.final != '~';
    if (!letterFinal || !second.empty() || !third.empty())
        out += first;
    if (!second.empty() || !third.empty())
        out += ";" + second; // with text and no modifiers the field stays empty
    if (!third.empty())
        out += ";" + third;
    out += code.final;
    return out;
}

} // namespace term
