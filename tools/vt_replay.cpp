// vt-replay: shows what the emulator core makes of a byte stream. Feeds a file (or standard
// input) into a terminal of the given size and prints the final screen and the cursor.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "screen_text.h"
#include "terminal_options.h"
#include "terminal/terminal.h"

namespace {

constexpr const char* kUsage =
    "usage: vt-replay [--cols N] [--rows N] [--scrollback N] [--history] [FILE]\n"
    "Feeds FILE (or standard input) to a terminal and prints the final screen and cursor.\n";

struct Options {
    tools::TerminalOptions terminal;
    tools::History history = tools::History::Omit;
    std::string path; // empty: standard input
};

// Returns nullopt for a bad shared option, an unknown dash argument or a second file name, and
// main answers each with the usage text.
std::optional<Options> parseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The shared size options are tried first, so only arguments they don't claim reach the
        // checks for --history and the file name.
        const tools::OptionMatch match = tools::takeTerminalOption(argc, argv, i, options.terminal);
        if (match == tools::OptionMatch::Invalid)
            return std::nullopt;
        if (match == tools::OptionMatch::Taken)
            continue;
        if (argument == "--history") {
            options.history = tools::History::Include;
        } else if (argument.starts_with("-") && argument != "-") {
            return std::nullopt;
        } else if (options.path.empty()) {
            // A lone dash is stored as an empty path, which main takes to mean standard input.
            options.path = argument == "-" ? "" : std::string(argument);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

void feedStream(std::istream& input, term::Terminal& terminal)
{
    std::vector<char> chunk(1 << 16);
    // A short last read sets the fail state yet still delivers bytes, so gcount keeps the loop
    // going. With 70000 bytes, the reads give 65536, then 4464, then 0, which ends it.
    while (input.read(chunk.data(), std::streamsize(chunk.size())) || input.gcount() > 0) {
        // A chunk can end inside an escape sequence or a multibyte character, so parsing has to
        // carry over from one feed call to the next.
        terminal.feed(std::string_view(chunk.data(), size_t(input.gcount())));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << kUsage;
        // Status 2 means bad arguments, while 1 means the file could not be opened.
        return 2;
    }
    const tools::TerminalOptions& size = options->terminal;
    term::Terminal terminal(size.columns, size.rows, size.scrollback);
    if (options->path.empty()) {
        feedStream(std::cin, terminal);
    } else {
        // Binary mode keeps carriage returns and other control bytes from being translated on
        // platforms with a text mode.
        std::ifstream file(options->path, std::ios::binary);
        if (!file) {
            std::cerr << "vt-replay: cannot open " << options->path << "\n";
            return 1;
        }
        feedStream(file, terminal);
    }
    std::cout << tools::screenText(terminal, options->history);
    return 0;
}
