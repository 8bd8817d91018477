#include "hosted/cell_geometry.h"

#include <gtest/gtest.h>

namespace {

struct GeometryCase {
    const char* name;
    qreal advance;
    qreal lineHeight;
    qreal scale;
    QSizeF expected;
};

TEST(CellGeometry, RoundsUpToDevicePixelsAndNeverBelowOnePoint)
{
    const GeometryCase cases[] = {
        {"scale 2", 7.2, 16.9, 2, {7.5, 17}},
        {"scale 1", 7.2, 16.9, 1, {8, 17}},
        {"whole pixels stay", 8, 16, 2, {8, 16}},
        {"scale below 1 counts as 1", 7.2, 16.9, 0.5, {8, 17}},
        {"tiny metrics give one point", 0.2, 0.3, 2, {1, 1}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hosted::cellSizeFromMetrics(c.advance, c.lineHeight, c.scale), c.expected);
    }
}

} // namespace
