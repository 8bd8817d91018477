#pragma once

#include <cstdint>

namespace term {

/// Which mouse events the program asked for (DEC private modes 9, 1000, 1002, 1003).
enum class MouseTracking : uint8_t { None, X10, Normal, ButtonEvent, AnyEvent };

/// How mouse reports are to be encoded (default, 1005 UTF-8, 1006 SGR, 1015 urxvt, 1016 SGR with
/// pixel coordinates).
enum class MouseEncoding : uint8_t { Default, Utf8, Sgr, Urxvt, SgrPixels };

/// Cursor shape as set by DECSCUSR.
enum class CursorShape : uint8_t { Block, Underline, Bar };

/// The progressive-enhancement keyboard flags a program may ask for, combinable as a bit set.
enum KeyboardFlag : uint8_t {
    DisambiguateKeys = 1,
    ReportKeyEventTypes = 2,
    ReportAlternateKeys = 4,
    ReportAllKeys = 8,
    ReportKeyText = 16,
};

/// The terminal modes a host or the key encoder needs to know.
struct Modes {
    bool alternateScreen = false; ///< 47/1047/1049: the alternate screen is shown
    bool bracketedPaste = false; ///< 2004
    bool applicationCursorKeys = false; ///< DECCKM (1)
    bool applicationKeypad = false; ///< DECKPAM / DECNKM (66)
    bool focusReporting = false; ///< 1004
    bool synchronizedOutput = false; ///< 2026: the host holds painting while set
    bool reverseVideo = false; ///< DECSCNM (5)
    bool insert = false; ///< IRM (4)
    bool originMode = false; ///< DECOM (6)
    bool autoWrap = true; ///< DECAWM (7)
    bool reverseWrap = false; ///< 45
    bool leftRightMarginMode = false; ///< DECLRMM (69)
    bool newLineMode = false; ///< LNM (20): LF also returns; Enter sends CR LF
    bool backarrowSendsBackspace = false; ///< DECBKM (67): Backspace sends ^H instead of DEL
    bool alternateScroll = true; ///< 1007: the wheel on the alternate screen sends cursor keys
    /// 2027: characters that join by Unicode's grapheme rules share one cell (and its width)
    bool graphemeClusters = true;
    /// The KeyboardFlag bits of the screen in use (CSI > u, CSI = u).
    uint8_t keyboardFlags = 0;
    /// xterm's modifyOtherKeys level (CSI > 4 ; n m): 0 off, 1 or 2.
    uint8_t modifyOtherKeys = 0;
    MouseTracking mouseTracking = MouseTracking::None;
    MouseEncoding mouseEncoding = MouseEncoding::Default;
    friend constexpr bool operator==(const Modes&, const Modes&) = default;
};

/// Where the cursor is and how it looks.
struct Cursor {
    int column = 0; ///< 0-based; stays on the last column while a wrap is pending
    int row = 0; ///< 0-based, counted from the live screen's first row
    bool visible = true; ///< DECTCEM (25)
    CursorShape shape = CursorShape::Block;
    bool blinking = true;
    bool pendingWrap = false; ///< the next printed character goes to the next line first
};

} // namespace term
