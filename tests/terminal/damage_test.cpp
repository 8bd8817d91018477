#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

std::vector<bool> rowsOf(std::initializer_list<int> dirty, int rows)
{
    std::vector<bool> out(size_t(rows), false);
    for (int r : dirty)
        out[size_t(r)] = true;
    return out;
}

TEST(Damage, ReportsChangedRowsOnceAndWholeScreenEvents)
{
    Terminal t(10, 4, 10);
    EXPECT_TRUE(t.takeDamage().fullRedraw); // a new terminal has never been painted

    Damage none = t.takeDamage();
    EXPECT_FALSE(none.fullRedraw);
    EXPECT_EQ(none.rows, rowsOf({}, 4));

    t.feed("a\r\n\x1b[3;1Hb");
    Damage printed = t.takeDamage();
    EXPECT_FALSE(printed.fullRedraw);
    EXPECT_EQ(printed.rows, rowsOf({0, 2}, 4));
    EXPECT_EQ(t.takeDamage().rows, rowsOf({}, 4));

    t.feed("\x1b[2;1H\x1b[K");
    EXPECT_EQ(t.takeDamage().rows, rowsOf({1}, 4));

    struct Case {
        const char* name;
        const char* input;
    } wholeScreen[] = {
        {"scrolling", "\x1b[4;1H\n"},
        {"alternate screen", "\x1b[?1049h"},
        {"reverse video", "\x1b[?5h"},
        {"reset",
            "\x1b"
            "c"},
    };
    for (const Case& c : wholeScreen) {
        SCOPED_TRACE(c.name);
        t.feed(c.input);
        Damage d = t.takeDamage();
        EXPECT_TRUE(d.fullRedraw);
        EXPECT_EQ(d.rows, rowsOf({0, 1, 2, 3}, 4));
    }
    t.resize(12, 3);
    Damage resized = t.takeDamage();
    EXPECT_TRUE(resized.fullRedraw);
    EXPECT_EQ(resized.rows.size(), 3u);
}

} // namespace
} // namespace term
