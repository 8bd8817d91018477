#include "hosted/mouse_report.h"

#include <gtest/gtest.h>

namespace {

using hosted::MouseAction;
using hosted::MouseButton;
using term::MouseEncoding;
using term::MouseTracking;

struct ReportCase {
    const char* name;
    MouseTracking tracking;
    MouseEncoding encoding;
    hosted::MouseReport report;
    std::string expected;
};

term::Modes modes(MouseTracking tracking, MouseEncoding encoding)
{
    term::Modes m;
    m.mouseTracking = tracking;
    m.mouseEncoding = encoding;
    return m;
}

TEST(MouseReport, EncodesWhatEachModeAsksFor)
{
    const ReportCase cases[] = {
        {"no tracking reports nothing", MouseTracking::None, MouseEncoding::Sgr,
            {MouseAction::Press, MouseButton::Left, 2, 0, 0}, ""},
        {"default encoding press", MouseTracking::Normal, MouseEncoding::Default,
            {MouseAction::Press, MouseButton::Left, 2, 4, 0}, "\x1b[M\x20\x23\x25"},
        {"default encoding release is button 3", MouseTracking::Normal, MouseEncoding::Default,
            {MouseAction::Release, MouseButton::Right, 0, 0, 0}, "\x1b[M\x23\x21\x21"},
        {"SGR press with control", MouseTracking::Normal, MouseEncoding::Sgr,
            {MouseAction::Press, MouseButton::Middle, 9, 19, hosted::MouseControl},
            "\x1b[<17;10;20M"},
        {"SGR release names its button", MouseTracking::Normal, MouseEncoding::Sgr,
            {MouseAction::Release, MouseButton::Right, 0, 0, 0}, "\x1b[<2;1;1m"},
        {"wheel", MouseTracking::Normal, MouseEncoding::Sgr,
            {MouseAction::WheelDown, MouseButton::Left, 0, 0, 0}, "\x1b[<65;1;1M"},
        {"horizontal wheel is buttons 6 and 7", MouseTracking::Normal, MouseEncoding::Default,
            {MouseAction::WheelRight, MouseButton::Left, 0, 0, 0}, "\x1b[M\x63\x21\x21"},
        {"X10 reports the wheel", MouseTracking::X10, MouseEncoding::Sgr,
            {MouseAction::WheelLeft, MouseButton::Left, 0, 0, 0}, "\x1b[<66;1;1M"},
        {"SGR pixels report the pixel, not the cell", MouseTracking::Normal,
            MouseEncoding::SgrPixels, {MouseAction::Release, MouseButton::Left, 2, 1, 0, 25, 17},
            "\x1b[<0;26;18m"},
        {"urxvt", MouseTracking::Normal, MouseEncoding::Urxvt,
            {MouseAction::Press, MouseButton::Left, 0, 1, 0}, "\x1b[32;1;2M"},
        {"UTF-8 encodes large columns", MouseTracking::Normal, MouseEncoding::Utf8,
            {MouseAction::Press, MouseButton::Left, 299, 0, 0}, "\x1b[M\x20\xc5\x8c\x21"},
        {"default encoding cannot name column 300", MouseTracking::Normal, MouseEncoding::Default,
            {MouseAction::Press, MouseButton::Left, 299, 0, 0}, ""},
        {"X10 reports presses without modifiers", MouseTracking::X10, MouseEncoding::Sgr,
            {MouseAction::Press, MouseButton::Left, 0, 0, hosted::MouseAlt}, "\x1b[<0;1;1M"},
        {"X10 reports no release", MouseTracking::X10, MouseEncoding::Sgr,
            {MouseAction::Release, MouseButton::Left, 0, 0, 0}, ""},
        {"normal tracking reports no motion", MouseTracking::Normal, MouseEncoding::Sgr,
            {MouseAction::Motion, MouseButton::Left, 0, 0, 0}, ""},
        {"button-event tracking reports drags", MouseTracking::ButtonEvent, MouseEncoding::Sgr,
            {MouseAction::Motion, MouseButton::Left, 0, 0, 0}, "\x1b[<32;1;1M"},
        {"button-event tracking ignores plain motion", MouseTracking::ButtonEvent,
            MouseEncoding::Sgr, {MouseAction::Motion, MouseButton::None, 0, 0, 0}, ""},
        {"any-event tracking reports plain motion", MouseTracking::AnyEvent, MouseEncoding::Sgr,
            {MouseAction::Motion, MouseButton::None, 0, 0, 0}, "\x1b[<35;1;1M"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hosted::encodeMouseReport(c.report, modes(c.tracking, c.encoding)), c.expected);
    }
}

} // namespace
