/*
 * Handles one numeric terminal option per call: the name picks the range, and the next argument is
 * stored only if it parses within it. The caller's loop shares its index, which is left on the
 * value so that the loop's own increment reaches the next argument.
 */
#include "terminal_options.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "terminal/terminal.h"

namespace tools {

namespace {

std::optional<long long> parseCount(std::string_view text, long long minimum, long long maximum)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Comparing stop with end rejects trailing text such as "80x"; a number too large for long
    // long sets error.
    if (error != std::errc() || stop != end || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace

OptionMatch takeTerminalOption(int argc, char** argv, int& index, TerminalOptions& options)
{
    const std::string_view name = argv[index];
    long long minimum = 1;
    long long maximum = 0;
    if (name == "--cols") {
        maximum = term::Terminal::kMaxColumns;
    } else if (name == "--rows") {
        maximum = term::Terminal::kMaxRows;
    } else if (name == "--scrollback") {
        // Zero is allowed here, while columns and rows must be at least 1.
        minimum = 0;
        maximum = term::Terminal::kMaxScrollback;
    } else {
        return OptionMatch::Other;
    }
    if (index + 1 >= argc)
        return OptionMatch::Invalid;
    const std::optional<long long> value = parseCount(argv[++index], minimum, maximum);
    if (!value)
        return OptionMatch::Invalid;
    if (name == "--cols") {
        options.columns = int(*value);
    } else if (name == "--rows") {
        options.rows = int(*value);
    } else {
        options.scrollback = *value;
    }
    return OptionMatch::Taken;
}

} // namespace tools
