// Feeds arbitrary bytes to the emulator core, with resizes, scrollback limit changes and
// selections in between, and checks after every step that the core's invariants hold. The
// scrollback limit stays tiny so that dropping old lines happens all the time.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "terminal/terminal.h"

namespace {

constexpr int kMaxFuzzColumns = 200;
constexpr int kMaxFuzzRows = 60;
constexpr int64_t kMaxFuzzScrollback = 8;

[[noreturn]] void fail(const char* invariant) {
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  std::abort();
}

void check(bool holds, const char* invariant) {
  if (!holds) fail(invariant);
}

// Replies and titles are read so that their bounds are exercised, and capped by the core.
class DrainingListener : public term::Listener {
  void reply(std::string_view bytes) override { check(bytes.size() < (1u << 20), "reply size"); }
  void titleChanged(std::string_view title) override { check(title.size() < (1u << 20), "title size"); }
};

void checkInvariants(const term::Terminal& terminal) {
  const int columns = terminal.columns();
  const int rows = terminal.rows();
  check(columns >= 1 && rows >= 1, "positive size");
  const term::Cursor cursor = terminal.cursor();
  check(cursor.row >= 0 && cursor.row < rows, "cursor row inside the screen");
  check(cursor.column >= 0 && cursor.column < columns, "cursor column inside the screen");

  const int64_t first = terminal.firstRetainedLine();
  const int64_t top = terminal.screenTopLine();
  check(terminal.linesAboveScreen() == top - first, "lines above the screen");
  check(terminal.linesAboveScreen() <= terminal.scrollbackLimit(), "scrollback limit");
  check(!terminal.line(first - 1), "no line below the floor");
  check(!terminal.line(top + rows), "no line below the screen");
  for (int64_t number = first; number < top + rows; ++number) {
    const std::optional<term::LineView> line = terminal.line(number);
    check(line.has_value(), "every retained line readable");
    check(line->columns() == columns, "line width");
    const int used = line->usedLength();
    check(used >= 0 && used <= columns, "used length within the line");
    (void)line->text(0, columns);
  }
  if (const std::optional<term::SelectionRange> selection = terminal.selection()) {
    check(selection->start <= selection->end, "selection in reading order");
    (void)terminal.selectedText();
  }
  (void)terminal.text(term::AbsPos{first, 0}, term::AbsPos{top + rows, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  term::Terminal terminal(input.ConsumeIntegralInRange(1, kMaxFuzzColumns),
                          input.ConsumeIntegralInRange(1, kMaxFuzzRows),
                          input.ConsumeIntegralInRange<int64_t>(0, kMaxFuzzScrollback));
  DrainingListener listener;
  terminal.setListener(&listener);
  while (input.remaining_bytes() > 0) {
    switch (input.ConsumeIntegralInRange(0, 15)) {
      case 0:
        terminal.resize(input.ConsumeIntegralInRange(1, kMaxFuzzColumns),
                        input.ConsumeIntegralInRange(1, kMaxFuzzRows));
        break;
      case 1:
        terminal.setScrollbackLimit(input.ConsumeIntegralInRange<int64_t>(0, kMaxFuzzScrollback));
        break;
      case 2: {
        const int64_t line = terminal.firstRetainedLine() +
                             input.ConsumeIntegralInRange<int64_t>(-2, terminal.rows() + 10);
        const int column = input.ConsumeIntegralInRange(-2, terminal.columns() + 2);
        const auto unit = static_cast<term::SelectionUnit>(input.ConsumeIntegralInRange(0, 2));
        const auto side = input.ConsumeBool() ? term::CellSide::Left : term::CellSide::Right;
        if (input.ConsumeBool()) {
          terminal.startSelection({line, column}, side, unit);
        } else {
          terminal.extendSelection({line, column}, side);
        }
        break;
      }
      case 3:
        (void)terminal.takeDamage();
        break;
      case 4: {
        const int64_t first = terminal.firstRetainedLine();
        const int64_t last = terminal.screenTopLine() + terminal.rows();
        const term::AbsPos start{input.ConsumeIntegralInRange<int64_t>(first - 2, last + 2),
                                 input.ConsumeIntegralInRange(-2, terminal.columns() + 2)};
        const term::AbsPos end{input.ConsumeIntegralInRange<int64_t>(first - 2, last + 2),
                               input.ConsumeIntegralInRange(-2, terminal.columns() + 2)};
        (void)terminal.text(start, end);
        if (input.ConsumeBool()) terminal.setSelection({start, end});
        break;
      }
      default: {
        const std::string bytes = input.ConsumeRandomLengthString(512);
        terminal.feed(bytes);
        break;
      }
    }
    checkInvariants(terminal);
  }
  return 0;
}
