#pragma once

#include <string>

namespace term {
class Terminal;
}

namespace tools {

enum class History : bool { Omit, Include };

/// The terminal's screen as text, one line per row with its trailing empty cells dropped, then
/// "cursor: row R, column C" (counted from 1). With History::Include the retained scrollback
/// lines come first, oldest first.
std::string screenText(const term::Terminal& terminal, History history);

} // namespace tools
