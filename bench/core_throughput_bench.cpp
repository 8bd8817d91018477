// Throughput of the emulator core on generated program output, in MB/s of bytes fed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "stream_generators.h"
#include "terminal/terminal.h"

namespace {

constexpr int kColumns = 130;
constexpr int kRows = 40;
constexpr int64_t kScrollback = 10'000;
constexpr std::size_t kStreamBytes = 16u << 20;
// What one read of a pseudo-terminal master hands over at most, in the view and in vt-host.
constexpr std::size_t kChunkBytes = 1u << 16;

void feedWorkload(benchmark::State& state, bench::Workload workload)
{
    const std::string stream =
        bench::generateStream(workload, kStreamBytes, bench::LineEnd::Terminal);
    term::Terminal terminal(kColumns, kRows, kScrollback);
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < stream.size(); offset += kChunkBytes) {
            terminal.feed(std::string_view(stream).substr(offset, kChunkBytes));
        }
        benchmark::DoNotOptimize(terminal.cursor());
    }
    // Shown as "<n>/s" in the MB column: megabytes (10^6 bytes) fed per second.
    const double megabytes = double(stream.size()) * double(state.iterations()) / 1e6;
    state.counters["MB"] = benchmark::Counter(megabytes, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(feedWorkload, a_seq_lines, bench::Workload::SeqLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(feedWorkload, b_coloured_text, bench::Workload::ColouredText)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(feedWorkload, c_long_wrapping_lines, bench::Workload::LongLines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(feedWorkload, d_alt_screen_redraws, bench::Workload::AltScreenRedraws)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(feedWorkload, e_wide_text, bench::Workload::WideText)
    ->Unit(benchmark::kMillisecond);
