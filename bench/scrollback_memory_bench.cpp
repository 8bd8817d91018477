// Heap taken by 10 000 full lines of scrollback at 130 columns.

#include <benchmark/benchmark.h>

#include <string>

#include "heap_in_use.h"
#include "terminal/terminal.h"

namespace {

constexpr int kColumns = 130;
constexpr int kRows = 40;
constexpr int64_t kScrollbackLines = 10'000;

void scrollbackMemory(benchmark::State& state)
{
    std::string fullLine;
    for (int column = 0; column < kColumns; ++column)
        fullLine += char('a' + column % 26);
    fullLine += "\r\n";
    double megabytes = 0;
    int64_t retained = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        term::Terminal terminal(kColumns, kRows, kScrollbackLines);
        for (int64_t line = 0; line < kScrollbackLines + kRows; ++line)
            terminal.feed(fullLine);
        megabytes = double(heapInUse() - before) / 1e6;
        retained = terminal.linesAboveScreen();
    }
    state.counters["heap_MB"] = megabytes;
    state.counters["scrollback_lines"] = double(retained);
}

} // namespace

BENCHMARK(scrollbackMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
