// vt-replay: shows what the emulator core makes of a byte stream. Feeds a file (or standard
// input) into a terminal of the given size and prints the final screen and the cursor.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "option_values.h"
#include "screen_text.h"
#include "terminal/terminal.h"

namespace {

constexpr const char* kUsage =
    "usage: vt-replay [--cols N] [--rows N] [--scrollback N] [--history] [FILE]\n"
    "Feeds FILE (or standard input) to a terminal and prints the final screen and cursor.\n";

struct Options {
  int columns = 80;
  int rows = 24;
  int64_t scrollback = 1000;
  tools::History history = tools::History::Omit;
  std::string path;  // empty: standard input
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--history") {
      options.history = tools::History::Include;
    } else if (argument == "--cols" && hasValue) {
      const auto value = tools::parseCount(argv[++i], 1, term::Terminal::kMaxColumns);
      if (!value) return std::nullopt;
      options.columns = int(*value);
    } else if (argument == "--rows" && hasValue) {
      const auto value = tools::parseCount(argv[++i], 1, term::Terminal::kMaxRows);
      if (!value) return std::nullopt;
      options.rows = int(*value);
    } else if (argument == "--scrollback" && hasValue) {
      const auto value = tools::parseCount(argv[++i], 0, term::Terminal::kMaxScrollback);
      if (!value) return std::nullopt;
      options.scrollback = *value;
    } else if (argument.starts_with("-") && argument != "-") {
      return std::nullopt;
    } else if (options.path.empty()) {
      options.path = argument == "-" ? "" : std::string(argument);
    } else {
      return std::nullopt;
    }
  }
  return options;
}

void feedStream(std::istream& input, term::Terminal& terminal) {
  std::vector<char> chunk(1 << 16);
  while (input.read(chunk.data(), std::streamsize(chunk.size())) || input.gcount() > 0) {
    terminal.feed(std::string_view(chunk.data(), size_t(input.gcount())));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parseOptions(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  term::Terminal terminal(options->columns, options->rows, options->scrollback);
  if (options->path.empty()) {
    feedStream(std::cin, terminal);
  } else {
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
