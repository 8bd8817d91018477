#include "terminal/control_dispatcher.h"

namespace term {

namespace {

// Plain DEC private modes that are just a flag in Modes.
bool* plainDecMode(Modes& m, int mode)
{
    switch (mode) {
    case 1: return &m.applicationCursorKeys;
    case 7: return &m.autoWrap;
    case 45: return &m.reverseWrap;
    case 66: return &m.applicationKeypad;
    case 67: return &m.backarrowSendsBackspace;
    case 1004: return &m.focusReporting;
    case 1007: return &m.alternateScroll;
    case 2004: return &m.bracketedPaste;
    case 2026: return &m.synchronizedOutput;
    case 2027: return &m.graphemeClusters;
    default: return nullptr;
    }
}

MouseTracking mouseModeFor(int mode)
{
    switch (mode) {
    case 9: return MouseTracking::X10;
    case 1000: return MouseTracking::Normal;
    case 1002: return MouseTracking::ButtonEvent;
    case 1003: return MouseTracking::AnyEvent;
    default: return MouseTracking::None;
    }
}

MouseEncoding mouseEncodingFor(int mode)
{
    switch (mode) {
    case 1005: return MouseEncoding::Utf8;
    case 1006: return MouseEncoding::Sgr;
    case 1015: return MouseEncoding::Urxvt;
    case 1016: return MouseEncoding::SgrPixels;
    default: return MouseEncoding::Default;
    }
}

AlternateScreenMode alternateModeFor(int mode)
{
    return mode == 47  ? AlternateScreenMode::Mode47
        : mode == 1047 ? AlternateScreenMode::Mode1047
                       : AlternateScreenMode::Mode1049;
}

// DECRQM answers.
enum ModeState : int { Unknown = 0, Set = 1, Reset = 2, PermanentlySet = 3, PermanentlyReset = 4 };

int modeState(bool on) { return on ? Set : Reset; }

// ANSI modes this terminal fixes. SRM is set: nothing typed is echoed locally.
int fixedAnsiMode(int mode)
{
    switch (mode) {
    case 12: return PermanentlySet;
    case 1: // GATM
    case 2: // KAM: the keyboard is never locked by a program
    case 3: // CRM
    case 5: // SRTM
    case 7: // VEM
    case 10: // HEM
    case 11: // PUM
    case 13: // FEAM
    case 14: // FETM
    case 15: // MATM
    case 16: // TTM
    case 17: // SATM
    case 18: // TSM
    case 19: return PermanentlyReset; // EBM
    default: return Unknown;
    }
}

// DEC private modes xterm knows that this terminal fixes.
int fixedDecMode(int mode)
{
    switch (mode) {
    case 2: // DECANM: no VT52 mode
    case 8: // DECARM: keys repeat as the desktop repeats them
    case 1036: // Meta sends ESC
    case 1039: // Alt sends ESC
    case 1046: return PermanentlySet; // switching to the alternate screen is allowed
    case 3: // DECCOLM: the program does not resize the window
    case 4: // DECSCLM
    case 10: // toolbar
    case 13: // blinking cursor from the menu
    case 14: // XOR of blinking cursor
    case 18: // DECPFF
    case 19: // DECPEX
    case 30: // scroll bar
    case 35: // font shifting
    case 38: // Tektronix
    case 40: // 80/132 switching
    case 41: // more(1) fix
    case 42: // DECNRCM
    case 44: // margin bell
    case 46: // logging
    case 80: // DECSDM
    case 95: // DECNCSM
    case 1001: // highlight tracking
    case 1010: // scroll on output
    case 1011: // scroll on key press
    case 1034: // Meta sets the eighth bit
    case 1035: // Num Lock modifiers
    case 1037: // keypad Delete sends DEL
    case 1040: // keep selection
    case 1041: // select to clipboard
    case 1042: // bell is urgent
    case 1043: // raise on bell
    case 1044: // reuse clipboard data
    case 1050: // terminfo function keys
    case 1051: // Sun function keys
    case 1052: // HP function keys
    case 1053: // SCO function keys
    case 1060: // legacy keyboard
    case 1061: return PermanentlyReset; // VT220 keyboard
    default: return Unknown;
    }
}

} // namespace

void ControlDispatcher::setAnsiModes(const Sequence& s, bool on)
{
    for (int i = 0; i < s.paramCount; ++i) {
        switch (s.params[size_t(i)]) {
        case 4: screen_.modes().insert = on; break;
        case 20: screen_.modes().newLineMode = on; break;
        default: break;
        }
    }
}

void ControlDispatcher::setDecModes(const Sequence& s, bool on)
{
    for (int i = 0; i < s.paramCount; ++i)
        setDecMode(s.params[size_t(i)], on);
}

void ControlDispatcher::setDecMode(int mode, bool on)
{
    Modes& m = screen_.modes();
    if (bool* flag = plainDecMode(m, mode)) {
        *flag = on;
        return;
    }
    switch (mode) {
    case 5: screen_.setReverseVideo(on); break;
    case 6: screen_.setOriginMode(on); break;
    case 12: screen_.setCursorStyle(screen_.cursor().shape, on); break;
    case 25: screen_.setCursorVisible(on); break;
    case 69:
        if (conformanceLevel_ >= 64)
            screen_.setLeftRightMarginMode(on);
        break;
    case 9:
    case 1000:
    case 1002:
    case 1003:
        if (on)
            m.mouseTracking = mouseModeFor(mode);
        else if (m.mouseTracking == mouseModeFor(mode))
            m.mouseTracking = MouseTracking::None;
        break;
    case 1005:
    case 1006:
    case 1015:
    case 1016:
        if (on)
            m.mouseEncoding = mouseEncodingFor(mode);
        else if (m.mouseEncoding == mouseEncodingFor(mode))
            m.mouseEncoding = MouseEncoding::Default;
        break;
    case 47:
    case 1047:
    case 1049:
        screen_.setAlternateScreen(on, alternateModeFor(mode));
        // A shape the full-screen program chose ends with it.
        if (!on)
            setPointerShape({});
        break;
    case 1048:
        if (on)
            screen_.saveCursor();
        else
            screen_.restoreCursor();
        break;
    default: break;
    }
}

int ControlDispatcher::decModeState(int mode)
{
    Modes m = screen_.modes();
    if (bool* flag = plainDecMode(m, mode))
        return modeState(*flag);
    switch (mode) {
    case 5: return modeState(m.reverseVideo);
    case 6: return modeState(m.originMode);
    case 12: return modeState(screen_.cursor().blinking);
    case 25: return modeState(screen_.cursor().visible);
    case 69: return modeState(m.leftRightMarginMode);
    case 9:
    case 1000:
    case 1002:
    case 1003: return modeState(m.mouseTracking == mouseModeFor(mode));
    case 1005:
    case 1006:
    case 1015:
    case 1016: return modeState(m.mouseEncoding == mouseEncodingFor(mode));
    case 47:
    case 1047:
    case 1049: return modeState(m.alternateScreen);
    case 1048: return Reset;
    default: return fixedDecMode(mode);
    }
}

void ControlDispatcher::reportAnsiMode(int mode)
{
    if (conformanceLevel_ < 63)
        return; // DECRQM came with the VT300
    int state = fixedAnsiMode(mode);
    switch (mode) {
    case 4: state = modeState(screen_.modes().insert); break;
    case 20: state = modeState(screen_.modes().newLineMode); break;
    default: break;
    }
    reply("\x1b[" + std::to_string(mode) + ";" + std::to_string(state) + "$y");
}

void ControlDispatcher::reportDecMode(int mode)
{
    if (conformanceLevel_ < 63)
        return;
    reply("\x1b[?" + std::to_string(mode) + ";" + std::to_string(decModeState(mode)) + "$y");
}

void ControlDispatcher::saveDecModes(const Sequence& s)
{
    for (int i = 0; i < s.paramCount; ++i) {
        int mode = s.params[size_t(i)];
        int state = decModeState(mode);
        if (state == Set || state == Reset)
            savedDecModes_[mode] = state == Set;
    }
}

void ControlDispatcher::restoreDecModes(const Sequence& s)
{
    for (int i = 0; i < s.paramCount; ++i) {
        auto saved = savedDecModes_.find(s.params[size_t(i)]);
        if (saved != savedDecModes_.end())
            setDecMode(saved->first, saved->second);
    }
}

} // namespace term
