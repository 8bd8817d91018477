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
    case 2004: return &m.bracketedPaste;
    case 2026: return &m.synchronizedOutput;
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
    default: return MouseEncoding::Default;
    }
}

AlternateScreenMode alternateModeFor(int mode)
{
    return mode == 47  ? AlternateScreenMode::Mode47
        : mode == 1047 ? AlternateScreenMode::Mode1047
                       : AlternateScreenMode::Mode1049;
}

// DECRQM answers: 0 not recognised, 1 set, 2 reset.
int modeState(bool on) { return on ? 1 : 2; }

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
    Modes& m = screen_.modes();
    for (int i = 0; i < s.paramCount; ++i) {
        int mode = s.params[size_t(i)];
        if (bool* flag = plainDecMode(m, mode)) {
            *flag = on;
            continue;
        }
        switch (mode) {
        case 5: screen_.setReverseVideo(on); break;
        case 6: screen_.setOriginMode(on); break;
        case 12: screen_.setCursorStyle(screen_.cursor().shape, on); break;
        case 25: screen_.setCursorVisible(on); break;
        case 69: screen_.setLeftRightMarginMode(on); break;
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
            if (on)
                m.mouseEncoding = mouseEncodingFor(mode);
            else if (m.mouseEncoding == mouseEncodingFor(mode))
                m.mouseEncoding = MouseEncoding::Default;
            break;
        case 47:
        case 1047:
        case 1049: screen_.setAlternateScreen(on, alternateModeFor(mode)); break;
        case 1048:
            if (on)
                screen_.saveCursor();
            else
                screen_.restoreCursor();
            break;
        default: break;
        }
    }
}

void ControlDispatcher::reportAnsiMode(int mode)
{
    int state = 0;
    switch (mode) {
    case 4: state = modeState(screen_.modes().insert); break;
    case 20: state = modeState(screen_.modes().newLineMode); break;
    default: break;
    }
    reply("\x1b[" + std::to_string(mode) + ";" + std::to_string(state) + "$y");
}

void ControlDispatcher::reportDecMode(int mode)
{
    Modes m = screen_.modes();
    int state = 0;
    if (bool* flag = plainDecMode(m, mode)) {
        state = modeState(*flag);
    } else {
        switch (mode) {
        case 5: state = modeState(m.reverseVideo); break;
        case 6: state = modeState(m.originMode); break;
        case 12: state = modeState(screen_.cursor().blinking); break;
        case 25: state = modeState(screen_.cursor().visible); break;
        case 69: state = modeState(m.leftRightMarginMode); break;
        case 9:
        case 1000:
        case 1002:
        case 1003: state = modeState(m.mouseTracking == mouseModeFor(mode)); break;
        case 1005:
        case 1006:
        case 1015: state = modeState(m.mouseEncoding == mouseEncodingFor(mode)); break;
        case 47:
        case 1047:
        case 1049: state = modeState(m.alternateScreen); break;
        case 1048: state = 2; break;
        default: break;
        }
    }
    reply("\x1b[?" + std::to_string(mode) + ";" + std::to_string(state) + "$y");
}

} // namespace term
