// The pointer shape a full-screen program asks for (OSC 22), through the real view.
#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "hosted/pointer_shape.h"

namespace {

TEST(PointerShape, XCursorFontAndCssNamesMapToQtShapes)
{
    const std::pair<const char*, std::optional<Qt::CursorShape>> cases[] = {
        {"hand2", Qt::PointingHandCursor},
        {"pointer", Qt::PointingHandCursor},
        {"xterm", Qt::IBeamCursor},
        {"text", Qt::IBeamCursor},
        {"watch", Qt::WaitCursor},
        {"progress", Qt::BusyCursor},
        {"left_ptr", Qt::ArrowCursor},
        {"fleur", Qt::SizeAllCursor},
        {"sb_h_double_arrow", Qt::SizeHorCursor},
        {"ns-resize", Qt::SizeVerCursor},
        {"nwse-resize", Qt::SizeFDiagCursor},
        {"not-allowed", Qt::ForbiddenCursor},
        {"none", Qt::BlankCursor},
        {"zoom-in", std::nullopt},
        {"Pointer", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, shape] : cases)
        EXPECT_EQ(hosted::pointerShapeNamed(name), shape) << name;
}

TEST(PointerShape, TheProgramsShapeShowsOnTheAlternateScreenUntilItEnds)
{
    HostedTerminalView view;
    view.resize(400, 300);
    view.show();
    const auto shape = [&] { return view.cursor().shape(); };
    ASSERT_EQ(shape(), Qt::IBeamCursor);

    view.feedText("\x1b]22;hand2\a");
    EXPECT_EQ(shape(), Qt::IBeamCursor) << "the shell's screen keeps the view's own shape";
    view.feedText("\x1b[?1049h");
    EXPECT_EQ(shape(), Qt::PointingHandCursor) << "asked for before the program switched";
    view.feedText("\x1b]22;watch\x1b\\");
    EXPECT_EQ(shape(), Qt::WaitCursor);
    view.feedText("\x1b]22;no-such-shape\a");
    EXPECT_EQ(shape(), Qt::IBeamCursor);
    view.feedText("\x1b]22;fleur\a\x1b[?1049l");
    EXPECT_EQ(shape(), Qt::IBeamCursor) << "leaving the alternate screen ends it";
    view.feedText("\x1b[?1049h");
    EXPECT_EQ(shape(), Qt::IBeamCursor) << "and it does not come back";
    view.feedText("\x1b]22;crosshair\a");
    EXPECT_EQ(shape(), Qt::CrossCursor);
    view.feedText("\x1b"
                  "c");
    EXPECT_EQ(shape(), Qt::IBeamCursor) << "a full reset ends it";
}

} // namespace
