/*
 * Renders a terminal as strings for tests to compare, reading each line by absolute number up to
 * its used length.
 */
#include "terminal_fixture.h"

namespace term::testing {

namespace {

std::string lineText(const Terminal& terminal, int64_t line)
{
    auto view = terminal.line(line);
    // A line the terminal no longer has reads as empty, so here it looks the same as a blank one.
    return view ? view->text(0, view->usedLength()) : std::string();
}

std::string joinTrimmed(std::vector<std::string> lines)
{
    // Only empty lines at the end go; inner ones keep their place, so "a", "", "b", "" becomes
    // "a||b".
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '|';
        out += lines[i];
    }
    return out;
}

} // namespace

std::vector<std::string> screenLines(const Terminal& terminal)
{
    std::vector<std::string> lines;
    for (int r = 0; r < terminal.rows(); ++r) {
        lines.push_back(lineText(terminal, terminal.screenTopLine() + r));
    }
    return lines;
}

std::string screenText(const Terminal& terminal) { return joinTrimmed(screenLines(terminal)); }

std::string allText(const Terminal& terminal)
{
    std::vector<std::string> lines;
    int64_t end = terminal.screenTopLine() + terminal.rows();
    for (int64_t l = terminal.firstRetainedLine(); l < end; ++l)
        lines.push_back(lineText(terminal, l));
    return joinTrimmed(lines);
}

} // namespace term::testing
