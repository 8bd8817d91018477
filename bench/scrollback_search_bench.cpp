// One keystroke's search in the find bar over 100 000 lines of scrollback at 130 columns: the
// whole history read for a word that is not there (the slowest case, what each typed letter
// costs when nothing matches), and the visible rows' highlights.

#include <benchmark/benchmark.h>

#include <string>

#include "hosted/scrollback_search.h"
#include "terminal/terminal.h"

namespace {

constexpr int kColumns = 130;
constexpr int kRows = 40;
constexpr int64_t kScrollbackLines = 100'000;

const term::Terminal& filledTerminal()
{
    static const term::Terminal* terminal = [] {
        auto* made = new term::Terminal(kColumns, kRows, kScrollbackLines);
        std::string text;
        for (int64_t line = 0; line < kScrollbackLines + kRows; ++line) {
            text = "drwxr-xr-x  2 user user 4096 Dec 18 23:59 directory-" + std::to_string(line);
            // Every fifth line wraps, so joined lines are part of the work.
            if (line % 5 == 0)
                text += std::string(kColumns, 'w');
            text += "\r\n";
            made->feed(text);
        }
        return made;
    }();
    return *terminal;
}

void searchWholeHistory(benchmark::State& state, bool regularExpression)
{
    const term::Terminal& terminal = filledTerminal();
    hosted::ScrollbackSearch search;
    search.setQuery({regularExpression ? QStringLiteral("nowh[e]re") : QStringLiteral("nowhere"),
        false, regularExpression});
    const term::AbsPos bottom{terminal.screenTopLine() + kRows, 0};
    for (auto _ : state)
        benchmark::DoNotOptimize(search.find(terminal, bottom, hosted::SearchDirection::Up));
    state.counters["lines"] = double(terminal.linesAboveScreen() + kRows);
}

void highlightScreen(benchmark::State& state)
{
    const term::Terminal& terminal = filledTerminal();
    hosted::ScrollbackSearch search;
    search.setQuery({QStringLiteral("dir"), false, false});
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.matchesTouching(
            terminal, terminal.screenTopLine(), terminal.screenTopLine() + kRows - 1));
    }
}

BENCHMARK_CAPTURE(searchWholeHistory, text, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(searchWholeHistory, regular_expression, true)->Unit(benchmark::kMillisecond);
BENCHMARK(highlightScreen)->Unit(benchmark::kMicrosecond);

} // namespace
