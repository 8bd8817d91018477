/*
 * Turns a pointer action into the escape sequence the program's mouse modes call for. The tracking
 * mode first decides whether the action is reported at all; then button, motion and modifiers are
 * folded into one number, and the encoding decides how that number and the position are written.
 * An empty string means there is nothing to send.
 */
#include "hosted/mouse_report.h"

#include <algorithm>

namespace hosted {

namespace {

using term::MouseEncoding;
using term::MouseTracking;

constexpr int kMotionFlag = 32;
constexpr int kWheelBase = 64;
constexpr int kReleaseButton = 3;
constexpr int kOffset = 32;
// 223, the largest coordinate that still fits one byte once the offset is added.
constexpr int kMaxDefaultValue = 255 - kOffset;
// 2015, as two UTF-8 bytes reach no further than 2047.
constexpr int kMaxUtf8Value = 2047 - kOffset;

// X10 tracking leaves out releases and motion. Button-event tracking reports motion only while a
// button is held, any-event tracking always.
bool isReported(const MouseReport& report, MouseTracking tracking)
{
    switch (report.action) {
    case MouseAction::Press:
    case MouseAction::WheelUp:
    case MouseAction::WheelDown:
    case MouseAction::WheelLeft:
    case MouseAction::WheelRight: return tracking != MouseTracking::None;
    case MouseAction::Release:
        return tracking != MouseTracking::None && tracking != MouseTracking::X10;
    case MouseAction::Motion:
        return tracking == MouseTracking::AnyEvent ||
            (tracking == MouseTracking::ButtonEvent && report.button != MouseButton::None);
    }
    return false;
}

// Adds up the button code: wheel down with Control is 64 + 1 + 16 = 81, and motion with no button
// held is 3 + 32 = 35.
int buttonCode(const MouseReport& report, bool sgr, bool x10)
{
    int code = 0;
    switch (report.action) {
    case MouseAction::WheelUp: code = kWheelBase; break;
    case MouseAction::WheelDown: code = kWheelBase + 1; break;
    case MouseAction::WheelLeft: code = kWheelBase + 2; break;
    case MouseAction::WheelRight: code = kWheelBase + 3; break;
    case MouseAction::Release:
        // Only SGR reports say which button was released.
        code = sgr ? int(report.button) : kReleaseButton;
        break;
    case MouseAction::Press: code = int(report.button); break;
    case MouseAction::Motion: code = int(report.button) + kMotionFlag; break;
    }
    // X10 reports carry no modifiers.
    return x10 ? code : code + report.modifiers;
}

// Writes one or two bytes, so the value must lie between 0 and 2047; 300 becomes 0xC4 0xAC.
void appendUtf8(std::string& out, int value)
{
    if (value < 0x80) {
        out += char(value);
    } else {
        out += char(0xC0 | (value >> 6));
        out += char(0x80 | (value & 0x3F));
    }
}

} // namespace

std::string encodeMouseReport(const MouseReport& report, const term::Modes& modes)
{
    if (!isReported(report, modes.mouseTracking) || report.column < 0 || report.row < 0)
        return {};
    const bool pixels = modes.mouseEncoding == MouseEncoding::SgrPixels;
    const bool sgr = pixels || modes.mouseEncoding == MouseEncoding::Sgr;
    const int code = buttonCode(report, sgr, modes.mouseTracking == MouseTracking::X10);
    // Reports count from 1. A negative pixel is clamped to the edge, whereas a negative cell has
    // already ended the call.
    const int x = (pixels ? std::max(report.pixelX, 0) : report.column) + 1;
    const int y = (pixels ? std::max(report.pixelY, 0) : report.row) + 1;
    switch (modes.mouseEncoding) {
    case MouseEncoding::Sgr:
    case MouseEncoding::SgrPixels:
        // The final letter tells a release from a press, since the code names the button in both.
        return "\x1b[<" + std::to_string(code) + ";" + std::to_string(x) + ";" + std::to_string(y) +
            (report.action == MouseAction::Release ? "m" : "M");
    case MouseEncoding::Urxvt:
        // Only the button code carries the offset here; the coordinates are plain decimals.
        return "\x1b[" + std::to_string(code + kOffset) + ";" + std::to_string(x) + ";" +
            std::to_string(y) + "M";
    case MouseEncoding::Utf8: {
        if (x > kMaxUtf8Value || y > kMaxUtf8Value)
            return {};
        std::string out = "\x1b[M";
        for (const int value : {code, x, y})
            appendUtf8(out, value + kOffset);
        return out;
    }
    case MouseEncoding::Default: break;
    }
    // A position out of reach drops the whole report rather than sending a wrong cell: column 222
    // becomes byte 255, and column 223 is not sent.
    if (x > kMaxDefaultValue || y > kMaxDefaultValue)
        return {};
    std::string out = "\x1b[M";
    for (const int value : {code, x, y})
        out += char(value + kOffset);
    return out;
}

} // namespace hosted
