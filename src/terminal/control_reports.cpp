#include "terminal/control_dispatcher.h"

namespace term {

// DA1 (also the answer to DECID): the conformance level, then the extensions: printer (2),
// selective erase (6), national replacement sets (9), technical set (15), locator port (16),
// state interrogation (17), user windows (18), horizontal scrolling (21), ANSI colour (22),
// rectangular editing (28), text locator (29). No 132 columns (1): DECCOLM is ignored.
void ControlDispatcher::reportPrimaryAttributes()
{
    if (conformanceLevel_ == 61)
        reply("\x1b[?1;2c");
    else
        reply("\x1b[?" + std::to_string(conformanceLevel_) + ";2;6;9;15;16;17;18;21;22;28;29c");
}

void ControlDispatcher::reportCursorPosition(bool decForm)
{
    Cursor c = screen_.cursor();
    int row = c.row + 1;
    int column = c.column + 1;
    if (screen_.modes().originMode) {
        row -= screen_.scrollTop();
        column -= screen_.leftMargin();
    }
    // DECXCPR adds the page, always the first.
    reply(std::string("\x1b[") + (decForm ? "?" : "") + std::to_string(row) + ";" +
        std::to_string(column) + (decForm ? ";1R" : "R"));
}

// DSR with the DEC leader, answered as xterm answers when it has no printer, locator, macros
// or sessions to speak of.
void ControlDispatcher::reportDecStatus(const Sequence& s)
{
    switch (s.param(0, 0)) {
    case 6: reportCursorPosition(true); break;
    case 15: reply("\x1b[?13n"); break; // no printer
    case 25: reply("\x1b[?21n"); break; // user-defined keys locked
    case 26: reply("\x1b[?27;1;0;0n"); break; // North American keyboard, ready
    case 53:
    case 55: reply("\x1b[?50n"); break; // no locator
    case 56: reply("\x1b[?57;0n"); break; // locator type: cannot identify
    case 62: reply("\x1b[0*{"); break; // no macro space
    case 63: // the checksum of macro memory, which holds nothing
        reply("\x1bP" + std::to_string(s.param(1, 0)) + "!~0000\x1b\\");
        break;
    case 75: reply("\x1b[?70n"); break; // data integrity: ready, no errors
    case 85: reply("\x1b[?83n"); break; // not configured for multiple sessions
    default: break;
    }
}

} // namespace term
