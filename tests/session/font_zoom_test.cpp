#include "session/font_zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(FontZoom, StepsAPointAtATimeWithinThePreferencesBounds)
{
    struct Case {
        const char* name;
        double saved;
        int steps;
        double shown;
        int bounded;
    };
    const Case cases[] = {
        {"no zoom keeps the saved size", 14, 0, 14, 0},
        {"larger", 14, 2, 16, 2},
        {"smaller", 14, -1, 13, -1},
        {"stops at the largest size", 14, 9, 18, 4},
        {"stops at the smallest size", 14, -9, 12, -2},
        {"a saved size above the bounds only shrinks", 24, 3, 24, 0},
        {"and steps down from where it is", 24, -2, 22, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(zoomedFontSize(c.saved, c.steps), c.shown);
        EXPECT_EQ(boundedZoomSteps(c.saved, c.steps), c.bounded);
    }
}

} // namespace
