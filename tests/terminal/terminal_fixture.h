#pragma once

#include <string>
#include <vector>

#include "terminal/terminal.h"

#include <ostream>

namespace term {
// Readable failure messages for positions and ranges.
inline void PrintTo(const AbsPos& p, std::ostream* os)
{
    *os << "{" << p.line << "," << p.column << "}";
}
inline void PrintTo(const SelectionRange& r, std::ostream* os)
{
    PrintTo(r.start, os);
    *os << "-";
    PrintTo(r.end, os);
}
} // namespace term

namespace term::testing {

/// Records what a Terminal reports.
struct RecordingListener : Listener {
    std::string replies;
    std::vector<std::string> titles;
    std::vector<std::string> directories;
    int bells = 0;
    int modeChanges = 0;
    std::vector<std::pair<PromptMarkKind, AbsPos>> marks;
    /// Each OSC 52 write as "c:text", "p:text" or "cp:text".
    std::vector<std::string> clipboardWrites;
    std::vector<std::string> pointerShapes;

    void titleChanged(std::string_view title) override { titles.emplace_back(title); }
    void workingDirectoryChanged(std::string_view text) override { directories.emplace_back(text); }
    void bell() override { ++bells; }
    void reply(std::string_view bytes) override { replies += bytes; }
    void modesChanged(const Modes&) override { ++modeChanges; }
    void promptMark(PromptMarkKind kind, AbsPos at) override { marks.emplace_back(kind, at); }
    void pointerShapeChanged(std::string_view name) override { pointerShapes.emplace_back(name); }
    void clipboardWriteRequested(std::string_view text, bool clipboard, bool primary) override
    {
        clipboardWrites.push_back(
            std::string(clipboard ? "c" : "") + (primary ? "p" : "") + ":" + std::string(text));
    }
};

/// The live screen as text, one string per row, trailing empty cells dropped.
std::vector<std::string> screenLines(const Terminal& terminal);

/// The live screen joined with "|" between rows and trailing empty rows dropped, for compact
/// expectations in case tables.
std::string screenText(const Terminal& terminal);

/// Every retained line (scrollback first, then the screen) joined with "|", trailing empty
/// lines dropped.
std::string allText(const Terminal& terminal);

} // namespace term::testing
