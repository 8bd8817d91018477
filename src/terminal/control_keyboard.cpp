#include "terminal/control_dispatcher.h"

namespace term {

bool ControlDispatcher::keyboardProtocolCsi(const Sequence& s)
{
    KeyboardFlagStack& flags = keyboardFlags_[screen_.modes().alternateScreen ? 1 : 0];
    if (s.finalByte == 'u') {
        switch (s.leader) {
        case '>': flags.push(uint8_t(s.param(0, 0))); break;
        case '<': flags.pop(s.param(0, 1)); break;
        case '=': flags.set(uint8_t(s.param(0, 0)), s.param(1, 1)); break;
        case '?': reply("\x1b[?" + std::to_string(flags.current()) + "u"); break;
        default: return false;
        }
        return true;
    }
    if (s.finalByte == 'm' && s.leader == '>' && s.param(0, 0) == 4) {
        // XTMODKEYS for "other keys"; no value restores the default (off).
        int level = s.param(1, 0);
        screen_.modes().modifyOtherKeys = uint8_t(level <= 2 ? level : 0);
        return true;
    }
    if (s.finalByte == 'n' && s.leader == '>' && s.param(0, 0) == 4) {
        screen_.modes().modifyOtherKeys = 0;
        return true;
    }
    if (s.finalByte == 'm' && s.leader == '?' && s.param(0, 0) == 4) {
        reply("\x1b[>4;" + std::to_string(screen_.modes().modifyOtherKeys) + "m");
        return true;
    }
    return false;
}

void ControlDispatcher::syncKeyboardFlags()
{
    screen_.modes().keyboardFlags =
        keyboardFlags_[screen_.modes().alternateScreen ? 1 : 0].current();
}

void ControlDispatcher::resetKeyboardFlags()
{
    for (KeyboardFlagStack& flags : keyboardFlags_)
        flags.reset();
    syncKeyboardFlags();
}

} // namespace term
