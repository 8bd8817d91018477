#pragma once

#include <cstdint>

namespace term {

/// Keys with their own encodings; Key::Character carries a printable character instead.
enum class Key : uint8_t {
    Character,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Tab,
    Backtab,
    Enter,
    Escape,
    Backspace,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadDecimal,
    KeypadPlus,
    KeypadMinus,
    KeypadMultiply,
    KeypadDivide,
    KeypadEnter,
    // The modifier keys themselves: sent only when a program asks for every key as an escape
    // sequence.
    LeftShift,
    LeftControl,
    LeftAlt,
    LeftSuper,
    RightShift,
    RightControl,
    RightAlt,
    RightSuper,
    CapsLock,
    NumLock,
};

/// Whether a key went down, repeats while held, or came up.
enum class KeyEventType : uint8_t { Press = 1, Repeat = 2, Release = 3 };

/// Modifier keys, combinable as a bit set. Meta is the Super (logo) key. The lock states are
/// not keys held down: only the keyboard protocol reports them, with its own bits.
enum Modifier : uint8_t {
    NoModifier = 0,
    Shift = 1,
    Alt = 2,
    Control = 4,
    Meta = 8,
    CapsLockOn = 64,
    NumLockOn = 128,
};
/// The modifiers that are keys held down.
constexpr uint8_t kHeldModifiers = Shift | Alt | Control | Meta;

/// A key press as the host saw it, free of any toolkit type.
struct KeyInput {
    Key key = Key::Character;
    char32_t character = 0; ///< for Key::Character: the character the key produces
    uint8_t modifiers = NoModifier;
    KeyEventType type = KeyEventType::Press; ///< releases are sent only when a program asks
    /// For Key::Character: what the key types unshifted in the keyboard's first layout, if
    /// known (the keyboard protocol reports it as the base layout key); else 0.
    char32_t baseLayoutCharacter = 0;
};

/// Host settings that change key encoding independently of the program's modes.
struct KeyOptions {
    bool altSendsEscape = true; ///< Alt (Option as Meta) prefixes the key with ESC
    bool backspaceSendsControlH = false; ///< Backspace sends ^H (0x08) rather than DEL (0x7F)
};

} // namespace term
