// Resizing a terminal that holds a million lines of scrollback: a height change, and a width
// change that reflows every line, with the heap the reflow takes at its peak and keeps after.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "heap_in_use.h"
#include "terminal/terminal.h"

namespace {

constexpr int kColumns = 130;
constexpr int kRows = 40;
constexpr int64_t kLines = 1'000'000;

// A terminal whose scrollback is full of lines that fill their row (`full`) or of short ones.
std::unique_ptr<term::Terminal> filledTerminal(bool full)
{
    auto terminal = std::make_unique<term::Terminal>(kColumns, kRows, kLines);
    std::string chunk;
    for (int line = 0; line < 1000; ++line) {
        std::string text = std::to_string(line);
        text.resize(full ? kColumns : 12, 'x');
        chunk += text + "\r\n";
    }
    for (int64_t fed = 0; fed < kLines + kRows; fed += 1000)
        terminal->feed(chunk);
    return terminal;
}

void resizeHeight(benchmark::State& state)
{
    const auto terminal = filledTerminal(state.range(0) != 0);
    int rows = kRows;
    for (auto _ : state) {
        rows = rows == kRows ? kRows + 1 : kRows;
        terminal->resize(kColumns, rows);
    }
}

void resizeWidth(benchmark::State& state)
{
    const auto terminal = filledTerminal(state.range(0) != 0);
    const std::size_t filled = heapInUse();
    int columns = kColumns;
    for (auto _ : state) {
        columns = columns == kColumns ? kColumns - 1 : kColumns;
        terminal->resize(columns, kRows);
    }
    state.counters["scrollback_MB"] = double(filled) / 1e6;
    state.counters["heap_after_MB"] = double(heapInUse()) / 1e6;
}

} // namespace

// Argument 1: a million full 130-column lines; 0: a million short ones.
BENCHMARK(resizeHeight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(resizeWidth)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);
