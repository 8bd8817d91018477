#include "hosted/key_translation.h"

#include "hosted/base_layout_key.h"

#include <QKeyEvent>

#include <unordered_map>

namespace hosted {

namespace {

using term::Key;

std::optional<Key> specialKey(int qtKey, bool onKeypad)
{
    static const std::unordered_map<int, Key> keys = {
        {Qt::Key_Up, Key::Up},
        {Qt::Key_Down, Key::Down},
        {Qt::Key_Left, Key::Left},
        {Qt::Key_Right, Key::Right},
        {Qt::Key_Home, Key::Home},
        {Qt::Key_End, Key::End},
        {Qt::Key_PageUp, Key::PageUp},
        {Qt::Key_PageDown, Key::PageDown},
        {Qt::Key_Insert, Key::Insert},
        {Qt::Key_Delete, Key::Delete},
        {Qt::Key_F1, Key::F1},
        {Qt::Key_F2, Key::F2},
        {Qt::Key_F3, Key::F3},
        {Qt::Key_F4, Key::F4},
        {Qt::Key_F5, Key::F5},
        {Qt::Key_F6, Key::F6},
        {Qt::Key_F7, Key::F7},
        {Qt::Key_F8, Key::F8},
        {Qt::Key_F9, Key::F9},
        {Qt::Key_F10, Key::F10},
        {Qt::Key_F11, Key::F11},
        {Qt::Key_F12, Key::F12},
        {Qt::Key_Tab, Key::Tab},
        {Qt::Key_Backtab, Key::Backtab},
        {Qt::Key_Return, Key::Enter},
        {Qt::Key_Enter, Key::Enter},
        {Qt::Key_Escape, Key::Escape},
        {Qt::Key_Backspace, Key::Backspace},
    };
    static const std::unordered_map<int, Key> keypad = {
        {Qt::Key_0, Key::Keypad0},
        {Qt::Key_1, Key::Keypad1},
        {Qt::Key_2, Key::Keypad2},
        {Qt::Key_3, Key::Keypad3},
        {Qt::Key_4, Key::Keypad4},
        {Qt::Key_5, Key::Keypad5},
        {Qt::Key_6, Key::Keypad6},
        {Qt::Key_7, Key::Keypad7},
        {Qt::Key_8, Key::Keypad8},
        {Qt::Key_9, Key::Keypad9},
        {Qt::Key_Period, Key::KeypadDecimal},
        {Qt::Key_Comma, Key::KeypadDecimal},
        {Qt::Key_Plus, Key::KeypadPlus},
        {Qt::Key_Minus, Key::KeypadMinus},
        {Qt::Key_Asterisk, Key::KeypadMultiply},
        {Qt::Key_Slash, Key::KeypadDivide},
        {Qt::Key_Enter, Key::KeypadEnter},
    };
    if (onKeypad) {
        if (const auto found = keypad.find(qtKey); found != keypad.end())
            return found->second;
    }
    if (const auto found = keys.find(qtKey); found != keys.end())
        return found->second;
    return std::nullopt;
}

// The modifier keys, told left from right by their X keysym where Qt reports one.
std::optional<Key> modifierKey(const QKeyEvent& event)
{
    constexpr quint32 kShiftR = 0xffe2, kControlR = 0xffe4, kAltR = 0xffea, kSuperR = 0xffec;
    const quint32 keysym = event.nativeVirtualKey();
    switch (event.key()) {
    case Qt::Key_Shift: return keysym == kShiftR ? Key::RightShift : Key::LeftShift;
    case Qt::Key_Control: return keysym == kControlR ? Key::RightControl : Key::LeftControl;
    case Qt::Key_Alt: return keysym == kAltR ? Key::RightAlt : Key::LeftAlt;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return keysym == kSuperR ? Key::RightSuper : Key::LeftSuper;
    case Qt::Key_CapsLock: return Key::CapsLock;
    case Qt::Key_NumLock: return Key::NumLock;
    default: return std::nullopt;
    }
}

term::KeyEventType eventTypeOf(const QKeyEvent& event)
{
    if (event.type() == QEvent::KeyRelease)
        return term::KeyEventType::Release;
    return event.isAutoRepeat() ? term::KeyEventType::Repeat : term::KeyEventType::Press;
}

// The X modifier state bits of the lock keys (Lock, and Mod2, which X keymaps give Num Lock),
// as Qt passes the state on.
constexpr quint32 kNativeCapsLock = 0x02;
constexpr quint32 kNativeNumLock = 0x10;

uint8_t modifiersOf(const QKeyEvent& event, bool altIsMeta)
{
    const Qt::KeyboardModifiers qt = event.modifiers();
    uint8_t modifiers = term::NoModifier;
    if (qt & Qt::ShiftModifier)
        modifiers |= term::Shift;
    if (qt & Qt::ControlModifier)
        modifiers |= term::Control;
    if (altIsMeta && (qt & Qt::AltModifier))
        modifiers |= term::Alt;
    if (qt & Qt::MetaModifier)
        modifiers |= term::Meta;
    if (event.nativeModifiers() & kNativeCapsLock)
        modifiers |= term::CapsLockOn;
    if (event.nativeModifiers() & kNativeNumLock)
        modifiers |= term::NumLockOn;
    return modifiers;
}

bool isPrintable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F); }

// The character a key stands for under Control or Alt: what it types when that is printable
// (Alt+Shift+a gives "A"), else the key's own Latin-1 code, letters in lower case.
char32_t characterOf(const QKeyEvent& event)
{
    const QList<uint> typed = event.text().toUcs4();
    if (typed.size() == 1 && isPrintable(typed.front()))
        return typed.front();
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return char32_t(key - Qt::Key_A + 'a');
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return char32_t(key);
    return 0;
}

term::KeyInput characterInput(
    const QKeyEvent& event, char32_t character, uint8_t modifiers, term::KeyEventType type)
{
    return term::KeyInput{
        Key::Character, character, modifiers, type, baseLayoutCharacter(event.nativeScanCode())};
}

} // namespace

KeyMeaning translateKey(const QKeyEvent& event, bool altIsMeta, bool everyKeyAsInput)
{
    const uint8_t modifiers = modifiersOf(event, altIsMeta);
    const term::KeyEventType type = eventTypeOf(event);
    const bool onKeypad = event.modifiers() & Qt::KeypadModifier;
    if (const std::optional<Key> key = specialKey(event.key(), onKeypad)) {
        return term::KeyInput{*key, 0, modifiers, type};
    }
    if (everyKeyAsInput) {
        if (const std::optional<Key> key = modifierKey(event))
            return term::KeyInput{*key, 0, modifiers, type};
        const QList<uint> typed = event.text().toUcs4();
        if (typed.size() == 1 && isPrintable(typed.front()))
            return characterInput(event, typed.front(), modifiers, type);
    }
    if (!(modifiers & (term::Control | term::Alt))) {
        QString text = event.text();
        text.removeIf([](QChar c) { return !isPrintable(c.unicode()) && !c.isSurrogate(); });
        if (text.isEmpty())
            return std::monostate{};
        return text;
    }
    const char32_t character = characterOf(event);
    if (character == 0)
        return std::monostate{};
    return characterInput(event, character, modifiers, type);
}

} // namespace hosted
