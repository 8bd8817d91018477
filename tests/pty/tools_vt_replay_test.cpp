#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tool_runner.h"

namespace {

using pty_test::runTool;

struct ReplayCase {
    const char* name;
    std::vector<std::string> options;
    std::string input;
    std::string screen;
};

TEST(VtReplay, PrintsTheFinalScreenAndCursor)
{
    const ReplayCase cases[] = {
        {"plain text", {"--cols", "10", "--rows", "3"}, "hello",
            "hello\n\n\ncursor: row 1, column 6\n"},
        {"written spaces stay, erased cells go", {"--cols", "10", "--rows", "2"},
            "ab  \r\nabcd\x1b[3G\x1b[K", "ab  \nab\ncursor: row 2, column 3\n"},
        {"wrapping", {"--cols", "4", "--rows", "3"}, "abcdef",
            "abcd\nef\n\ncursor: row 2, column 3\n"},
        {"wide character at the right margin", {"--cols", "3", "--rows", "3"},
            "\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\n\xe6\x9c\xac\n\ncursor: row 2, column 3\n"},
        {"screen only", {"--cols", "5", "--rows", "2"}, "1\r\n2\r\n3\r\n4",
            "3\n4\ncursor: row 2, column 2\n"},
        {"history first", {"--cols", "5", "--rows", "2", "--history"}, "1\r\n2\r\n3\r\n4",
            "1\n2\n3\n4\ncursor: row 2, column 2\n"},
        {"scrollback limit", {"--cols", "5", "--rows", "2", "--history", "--scrollback", "1"},
            "1\r\n2\r\n3\r\n4", "2\n3\n4\ncursor: row 2, column 2\n"},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runTool(VT_REPLAY_PATH, c.options, c.input);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, c.screen);
    }
}

TEST(VtReplay, RejectsBadOptionsAndMissingFiles)
{
    const std::vector<std::string> badOptions[] = {{"--cols", "0"}, {"--rows", "x"},
        {"--scrollback", "-1"}, {"--colour"}, {"a", "b"}, {"--cols"}};
    for (const auto& options : badOptions) {
        SCOPED_TRACE(options.front());
        const auto run = runTool(VT_REPLAY_PATH, options);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, "");
    }
    EXPECT_EQ(runTool(VT_REPLAY_PATH, {"/nonexistent/recording"}).exitCode, 1);
}

std::string fileText(const std::string& path)
{
    std::stringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

// The recordings' screens come from another terminal, which does not tell written trailing
// spaces from empty cells; compare the lines without them.
std::string withoutTrailingBlanks(const std::string& text)
{
    std::istringstream lines(text);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        line.erase(line.find_last_not_of(' ') + 1);
        result += line + "\n";
    }
    return result;
}

// Recorded 80×24 sessions of real programs (made with tools/record_session.sh): the typescript
// is what the program wrote, the screen what the recording terminal showed at the end.
TEST(VtReplay, ShowsTheScreensOfRecordedPrograms)
{
    for (const char* name : {"vim_edit", "less_scroll", "bash_line_editing", "man_page"}) {
        SCOPED_TRACE(name);
        const std::string prefix = std::string(RECORDINGS_DIR) + "/" + name;
        const auto run =
            runTool(VT_REPLAY_PATH, {"--cols", "80", "--rows", "24", prefix + ".typescript"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(
            withoutTrailingBlanks(run.output), withoutTrailingBlanks(fileText(prefix + ".screen")));
    }
}

} // namespace
