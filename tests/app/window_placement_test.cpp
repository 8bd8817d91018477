/*
 * Checks the pure geometry of window placement, cascading from an anchor window and centring in an
 * area, with fixed rectangles and no real windows.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace {

// A 1920×1080 screen with a 27-pixel panel at the top.
const QRect kVisibleArea(0, 27, 1920, 1053);
const QSize kWindowSize(1180, 790);

struct CascadeCase {
    const char* name;
    QRect anchor;
    QSize window;
    std::optional<QRect> visibleArea;
    QPoint expected;
};

TEST(WindowPlacementTest, CascadesFromTheAnchorAndStaysInTheVisibleArea)
{
    // The area ends at x 1920 and y 27 + 1053 = 1080. Near the right edge, 900 + 24 = 924 is too
    // far, so x becomes 1920 - 1180 = 740; near the bottom, y becomes 1080 - 790 = 290. When the
    // window is larger than the screen, x may go negative but y stops at the top.
    const CascadeCase cases[] = {
        {"away from the edges: 24 right and 24 below", QRect(100, 100, 1180, 790), kWindowSize,
            kVisibleArea, {124, 124}},
        {"near the right edge: right edges meet", QRect(900, 100, 1180, 790), kWindowSize,
            kVisibleArea, {740, 124}},
        {"near the bottom: bottom edge on the area's bottom", QRect(100, 400, 1180, 790),
            kWindowSize, kVisibleArea, {124, 290}},
        {"left of the area: moved to its left edge", QRect(-300, 100, 1180, 790), kWindowSize,
            kVisibleArea, {0, 124}},
        {"above the area: moved below its top", QRect(100, -200, 1180, 790), kWindowSize,
            kVisibleArea, {124, 27}},
        {"screen smaller than the window: right and top edges align", QRect(100, 100, 1180, 790),
            kWindowSize, QRect(0, 0, 800, 600), {800 - 1180, 0}},
        {"no screen: unclamped", QRect(1900, 1000, 1180, 790), kWindowSize, std::nullopt,
            {1924, 1024}},
    };
    for (const CascadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cascadedWindowPosition(c.anchor, c.window, c.visibleArea), c.expected);
    }
}

TEST(WindowPlacementTest, CentresInTheArea)
{
    // Half the spare width is (1920 - 1180) / 2 = 370; half the spare height, 131.5, drops to 131.
    EXPECT_EQ(centredWindowPosition(kWindowSize, kVisibleArea), QPoint(370, 27 + 131));
}

} // namespace
