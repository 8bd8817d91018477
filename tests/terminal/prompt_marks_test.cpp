#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

PromptMarks marksOf(const Terminal& t, int64_t line)
{
    std::optional<LineView> view = t.line(line);
    return view ? view->promptMarks() : PromptMarks();
}

// Two prompts of a shell with integration, on a screen small enough that the first scrolls
// into the scrollback.
constexpr std::string_view kSession = "\x1b]133;A\a~$ \x1b]133;B\afalse\r\n"
                                      "\x1b]133;C\a\x1b]133;D;1\a"
                                      "\x1b]133;A\a~$ \x1b]133;B\als\r\n"
                                      "\x1b]133;C\aone\r\ntwo\r\n\x1b]133;D\a"
                                      "\x1b]133;A\a~$ \x1b]133;B\a";

TEST(PromptMarks, EachLineKeepsWhereItsMarksCame)
{
    Terminal t(20, 3, 100);
    t.feed(kSession);
    ASSERT_EQ(t.screenTopLine(), 2); // lines 0 and 1 are in the scrollback

    PromptMarks first = marksOf(t, 0);
    EXPECT_EQ(first.promptColumn, 0);
    EXPECT_EQ(first.inputColumn, 3);
    EXPECT_FALSE(first.hasCommandStart());
    PromptMarks finished = marksOf(t, 1);
    EXPECT_EQ(finished.commandColumn, 0);
    EXPECT_EQ(finished.exitStatus(), 1);
    EXPECT_EQ(finished.inputColumn, 3); // the next prompt began on the same line
    EXPECT_FALSE(marksOf(t, 3).any()); // plain output
    PromptMarks last = marksOf(t, 4);
    EXPECT_TRUE(last.hasCommandEnd());
    EXPECT_EQ(last.exitStatus(), std::nullopt); // D without a status
    EXPECT_EQ(last.inputColumn, 3);

    const LatestPromptMarks& latest = t.latestPromptMarks();
    EXPECT_EQ(latest.inputStart, (AbsPos{4, 3}));
    EXPECT_EQ(latest.commandStart, (AbsPos{2, 0}));
    EXPECT_EQ(latest.commandEnd, (AbsPos{4, 0}));
    EXPECT_EQ(latest.exitStatus, std::nullopt);
    EXPECT_EQ(latest.last, PromptMarkKind::CommandStart);
    const uint64_t count = latest.count;
    t.feed("ls\r\n\x1b]133;C\a");
    EXPECT_EQ(t.latestPromptMarks().last, PromptMarkKind::OutputStart);
    EXPECT_EQ(t.latestPromptMarks().count, count + 1);
}

TEST(PromptMarks, ErasingTheRowDropsItsMarksAndDroppedLinesLoseThem)
{
    Terminal t(20, 2, 2);
    t.feed("\x1b]133;A\a$ \x1b]133;B\a");
    t.feed("\x1b[2J");
    EXPECT_FALSE(marksOf(t, 0).any());
    // The latest position stays: it names where the mark was, not what the row holds now.
    EXPECT_EQ(t.latestPromptMarks().inputStart, (AbsPos{0, 2}));

    t.feed("\x1b[H\x1b]133;B\ax\r\ny\r\nz\r\n"); // line 0 goes to the scrollback
    EXPECT_EQ(marksOf(t, 0).inputColumn, 0);
    t.feed("a\r\nb\r\nc\r\n"); // and then out of it
    EXPECT_GT(t.firstRetainedLine(), 0);
    for (int64_t line = t.firstRetainedLine(); line <= t.cursorPosition().line; ++line)
        EXPECT_FALSE(marksOf(t, line).any()) << line;
}

TEST(PromptMarks, ReflowCarriesMarksToTheirCharacters)
{
    Terminal t(12, 4, 100);
    t.feed("\x1b]133;A\along-prompt$ \x1b]133;B\a"); // the prompt wraps: B is on line 1
    ASSERT_EQ(t.latestPromptMarks().inputStart, (AbsPos{1, 1}));
    EXPECT_EQ(marksOf(t, 1).inputColumn, 1);

    t.resize(5, 4);
    EXPECT_EQ(marksOf(t, 0).promptColumn, 0);
    EXPECT_EQ(marksOf(t, 2).inputColumn, 3); // "long-" "promp" "t$ |"
    EXPECT_FALSE(marksOf(t, 1).any());
    EXPECT_EQ(t.latestPromptMarks().inputStart, (AbsPos{2, 3}));
    EXPECT_EQ(t.latestPromptMarks().promptStart, (AbsPos{0, 0}));

    t.resize(20, 4);
    EXPECT_EQ(marksOf(t, 0).promptColumn, 0);
    EXPECT_EQ(marksOf(t, 0).inputColumn, 13);
    EXPECT_EQ(t.latestPromptMarks().inputStart, (AbsPos{0, 13}));
}

} // namespace
} // namespace term
