#pragma once

#include <cstdint>
#include <string>

#include "terminal/modes.h"

namespace hosted {

/// What the pointer did, for a program that asked for mouse reports.
/// The wheel's four directions are the buttons 4 to 7.
enum class MouseAction : uint8_t {
    Press,
    Release,
    Motion,
    WheelUp,
    WheelDown,
    WheelLeft,
    WheelRight
};

/// The buttons of a report; None for motion with no button held.
enum class MouseButton : uint8_t { Left = 0, Middle = 1, Right = 2, None = 3 };

/// Modifier bits as the reports carry them.
enum MouseModifier : uint8_t { MouseShift = 4, MouseAlt = 8, MouseControl = 16 };

struct MouseReport {
    MouseAction action = MouseAction::Press;
    MouseButton button = MouseButton::Left;
    int column = 0; ///< 0-based cell of the screen
    int row = 0;
    uint8_t modifiers = 0;
    int pixelX = 0; ///< 0-based pixel of the text area, for SGR-pixels reports (1016)
    int pixelY = 0;
};

/// The bytes an xterm sends for `report` under the program's mouse modes (9, 1000, 1002, 1003
/// with the encodings 1005, 1006, 1015, 1016); empty when the modes do not ask for this report or its
/// cell cannot be encoded.
std::string encodeMouseReport(const MouseReport& report, const term::Modes& modes);

} // namespace hosted
