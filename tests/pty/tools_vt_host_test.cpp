#include <gtest/gtest.h>

#include "tool_runner.h"

namespace {

using pty_test::runTool;

TEST(VtHost, PrintsTheFinalScreenAndPassesTheExitStatusOn)
{
    const auto run = runTool(VT_HOST_PATH,
        {"--cols", "20", "--rows", "3", "--", "sh", "-c", "printf 'one\\ntwo'; exit 3"});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "one\ntwo\n\ncursor: row 2, column 4\n");
}

TEST(VtHost, RunsTheProgramAtTheGivenSize)
{
    const auto run = runTool(VT_HOST_PATH, {"--cols", "33", "--rows", "7", "stty", "size"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.substr(0, run.output.find('\n')), "7 33");
}

TEST(VtHost, AnswersTheProgramsQueries)
{
    // The program asks for the cursor position and shows the reply it read, ESC as E.
    const auto run = runTool(VT_HOST_PATH,
        {"--cols", "20", "--rows", "2", "sh", "-c",
            "stty raw -echo; printf '\\033[2;5H\\033[6n'; r=$(dd bs=1 count=6 2>/dev/null); stty "
            "sane; "
            "printf '\\033[H'; printf '%s' \"$r\" | tr '\\033' E"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "E[2;5R\n\ncursor: row 1, column 7\n");
}

TEST(VtHost, TypesStandardInputIntoTheProgram)
{
    const auto run = runTool(VT_HOST_PATH,
        {"--cols", "20", "--rows", "3", "sh", "-c", "read x; echo got $x"}, "hello\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "hello\ngot hello\n\ncursor: row 3, column 1\n");
}

TEST(VtHost, EndsWithTheCommandEvenWhileItsBackgroundJobHoldsTheTerminal)
{
    const auto run = runTool(VT_HOST_PATH,
        {"--cols", "20", "--rows", "3", "sh", "-c", "(sleep 3; echo late) & echo done"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "done\n\n\ncursor: row 2, column 1\n");
}

TEST(VtHost, RejectsBadUsageAndReportsAMissingCommandAsAShellWould)
{
    EXPECT_EQ(runTool(VT_HOST_PATH, {}).exitCode, 2);
    EXPECT_EQ(runTool(VT_HOST_PATH, {"--rows", "0", "true"}).exitCode, 2);
    EXPECT_EQ(runTool(VT_HOST_PATH, {"--", "no-such-command-quillnest"}).exitCode, 127);
}

} // namespace
