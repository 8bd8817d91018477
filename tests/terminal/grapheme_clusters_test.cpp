#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::RecordingListener;

// The characters of a row as "text/width" per character, e.g. "e\u0301/1 x/1".
std::string characters(const Terminal& t, int row)
{
    std::optional<LineView> line = t.line(t.screenTopLine() + row);
    std::string out;
    for (int column = 0; column < line->usedLength(); ++column) {
        Cell cell = line->cell(column);
        if (cell.isPlaceholder())
            continue;
        if (!out.empty())
            out += ' ';
        out += line->text(column, column + 1) + (cell.isWide() ? "/2" : "/1");
    }
    return out;
}

TEST(GraphemeClusters, JoinedCharactersShareOneCellAndItsWidth)
{
    struct Case {
        const char* name;
        const char* input;
        const char* row0;
        int cursorColumn;
    };
    // U+1F468 man, U+200D ZWJ, U+1F469 woman, U+1F467 girl, U+1F1E9 U+1F1EA the German flag,
    // U+1F44D thumbs up, U+1F3FD a skin tone, U+2764 heart, U+FE0F emoji presentation.
    const Case cases[] = {
        {"combining mark", "e\xcc\x81x", "e\xcc\x81/1 x/1", 2},
        {"ZWJ family", "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7.",
            "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7/2 ./1", 3},
        {"flag", "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa.", "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa/2 ./1", 3},
        {"a third regional indicator starts anew",
            "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa\xf0\x9f\x87\xa9",
            "\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa/2 \xf0\x9f\x87\xa9/1", 3},
        {"skin tone", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd/2", 2},
        {"VS16 widens", "\xe2\x9d\xa4\xef\xb8\x8f.", "\xe2\x9d\xa4\xef\xb8\x8f/2 ./1", 3},
        {"without VS16 narrow", "\xe2\x9d\xa4.", "\xe2\x9d\xa4/1 ./1", 2},
        {"VS16 over a following cell", "ab\x1b[1G\xe2\x9d\xa4\xef\xb8\x8f",
            "\xe2\x9d\xa4\xef\xb8\x8f/2", 2},
        {"Hangul jamo", "\xe1\x84\x80\xe1\x85\xa1.", "\xe1\x84\x80\xe1\x85\xa1/2 ./1", 3},
        {"CJK stays one per character", "\xe4\xb8\xad\xe6\x96\x87", "\xe4\xb8\xad/2 \xe6\x96\x87/2",
            4},
        {"a control function ends the cluster", "\xf0\x9f\x91\x8d\x1b[31m\xf0\x9f\x8f\xbd",
            "\xf0\x9f\x91\x8d/2 \xf0\x9f\x8f\xbd/2", 4},
        {"off: each emoji apart",
            "\x1b[?"
            "2027l\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa",
            "\xf0\x9f\x91\xa8\xe2\x80\x8d/2 \xf0\x9f\x91\xa9/2 \xf0\x9f\x87\xa9/1 "
            "\xf0\x9f\x87\xaa/1",
            6},
        {"off: combining marks still join", "\x1b[?2027le\xcc\x81", "e\xcc\x81/1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 3, 10);
        t.feed(c.input);
        EXPECT_EQ(characters(t, 0), c.row0);
        EXPECT_EQ(t.cursor().column, c.cursorColumn);
    }
}

TEST(GraphemeClusters, ClustersFollowTheirCharacterAcrossTheMargin)
{
    // The man wraps to the next row; the rest of the sequence joins him there.
    Terminal t(10, 3, 10);
    t.feed("aaaaaaaaa\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9");
    EXPECT_EQ(characters(t, 1), "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9/2");
    EXPECT_EQ(t.cursor().row, 1);
    EXPECT_EQ(t.cursor().column, 2);

    // At the last column VS16 finds no room and the heart stays narrow, the wrap pending.
    Terminal u(10, 3, 10);
    u.feed("aaaaaaaaa\xe2\x9d\xa4\xef\xb8\x8f");
    EXPECT_EQ(u.cursor().column, 9);
    EXPECT_TRUE(u.cursor().pendingWrap);
    EXPECT_TRUE(u.line(u.screenTopLine())->cell(9).hasCombiningMarks());
    EXPECT_FALSE(u.line(u.screenTopLine())->cell(9).isWide());
}

TEST(GraphemeClusters, ModeReports)
{
    Terminal t(10, 3, 10);
    RecordingListener listener;
    t.setListener(&listener);
    t.feed("\x1b[?2027$p\x1b[?2027l\x1b[?2027$p");
    EXPECT_EQ(listener.replies, "\x1b[?2027;1$y\x1b[?2027;2$y");
    t.feed("\x1b"
           "c");
    EXPECT_TRUE(t.modes().graphemeClusters);
}

} // namespace
} // namespace term
