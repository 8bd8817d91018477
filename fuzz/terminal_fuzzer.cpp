// Feeds arbitrary bytes to the emulator core, with resizes, scrollback limit changes and
// selections in between, and checks after every step that the core's invariants hold. The
// scrollback limit stays tiny so that dropping old lines happens all the time. A second
// terminal goes through the same steps but is fed its bytes one at a time, which no shortcut
// over whole runs of input can take, and must end each step with the same lines and cursor.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "terminal/terminal.h"

namespace {

constexpr int kMaxFuzzColumns = 200;
constexpr int kMaxFuzzRows = 60;
constexpr int64_t kMaxFuzzScrollback = 8;

// Aborting is what makes libFuzzer report the input as a crash and keep it for replay.
[[noreturn]] void fail(const char* invariant)
{
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

// Unlike assert, this also runs in builds that define NDEBUG.
void check(bool holds, const char* invariant)
{
    if (!holds)
        fail(invariant);
}

// Replies and titles are read so that their bounds are exercised, and capped by the core.
class DrainingListener : public term::Listener {
    void reply(std::string_view bytes) override { check(bytes.size() < (1u << 20), "reply size"); }
    void titleChanged(std::string_view title) override
    {
        check(title.size() < (1u << 20), "title size");
    }
};

// Checks one terminal through its public readers alone. Where results are thrown away, the call
// itself is the test: it must cope with the current state without crashing.
void checkInvariants(const term::Terminal& terminal)
{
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
        // This has to come before the line is dereferenced below.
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

// Both terminals must have the same size, which holds because they get the same resizes.
// Selections and damage are not compared.
void checkSameContent(const term::Terminal& a, const term::Terminal& b)
{
    // These two checks come first because the loop takes its line numbers from a and dereferences
    // the same lines of b without testing them.
    check(a.firstRetainedLine() == b.firstRetainedLine(),
        "same lines dropped, fed at once or bytewise");
    check(a.screenTopLine() == b.screenTopLine(), "same screen top, fed at once or bytewise");
    const term::Cursor ca = a.cursor(), cb = b.cursor();
    check(ca.row == cb.row && ca.column == cb.column && ca.pendingWrap == cb.pendingWrap,
        "same cursor, fed at once or bytewise");
    for (int64_t number = a.firstRetainedLine(); number < a.screenTopLine() + a.rows(); ++number) {
        const term::LineView la = *a.line(number), lb = *b.line(number);
        check(la.isWrapped() == lb.isWrapped(), "same wrap flags, fed at once or bytewise");
        for (int column = 0; column < a.columns(); ++column) {
            check(la.cell(column) == lb.cell(column), "same cells, fed at once or bytewise");
        }
    }
}

} // namespace

// Interprets the input as a start size, a scrollback limit and then a list of steps. An empty
// input gives a 1×1 terminal without scrollback and no steps, because the provider returns the
// lower bound of a range once its data has run out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const int columns = input.ConsumeIntegralInRange(1, kMaxFuzzColumns);
    const int rows = input.ConsumeIntegralInRange(1, kMaxFuzzRows);
    const int64_t scrollback = input.ConsumeIntegralInRange<int64_t>(0, kMaxFuzzScrollback);
    term::Terminal terminal(columns, rows, scrollback);
    term::Terminal bytewise(columns, rows, scrollback);
    DrainingListener listener;
    // Only this terminal has the listener, so replies and titles are checked for input fed in
    // whole runs.
    terminal.setListener(&listener);
    while (input.remaining_bytes() > 0) {
        // Choosing a step uses up a byte, so the loop ends. Values 5 to 15 all reach the default
        // case, which makes 11 of the 16 choices feed text.
        switch (input.ConsumeIntegralInRange(0, 15)) {
        case 0: {
            const int newColumns = input.ConsumeIntegralInRange(1, kMaxFuzzColumns);
            const int newRows = input.ConsumeIntegralInRange(1, kMaxFuzzRows);
            terminal.resize(newColumns, newRows);
            bytewise.resize(newColumns, newRows);
            break;
        }
        case 1: {
            const int64_t limit = input.ConsumeIntegralInRange<int64_t>(0, kMaxFuzzScrollback);
            terminal.setScrollbackLimit(limit);
            bytewise.setScrollbackLimit(limit);
            break;
        }
        case 2: {
            // The range deliberately goes past both ends. At most 8 lines lie above the screen, so
            // rows + 10 reaches at least two lines beyond the first number below it.
            const int64_t line = terminal.firstRetainedLine() +
                input.ConsumeIntegralInRange<int64_t>(-2, terminal.rows() + 10);
            const int column = input.ConsumeIntegralInRange(-2, terminal.columns() + 2);
            const auto unit = static_cast<term::SelectionUnit>(input.ConsumeIntegralInRange(0, 2));
            const auto side = input.ConsumeBool() ? term::CellSide::Left : term::CellSide::Right;
            if (input.ConsumeBool()) {
                terminal.startSelection({line, column}, side, unit);
                bytewise.startSelection({line, column}, side, unit);
            } else {
                // This may come with no selection started before it, which the core has to accept.
                terminal.extendSelection({line, column}, side);
                bytewise.extendSelection({line, column}, side);
            }
            break;
        }
        // Damage is taken from one terminal only, so the comparison after a later feed also shows
        // that taking it does not change the content.
        case 3: (void)terminal.takeDamage(); break;
        case 4: {
            const int64_t first = terminal.firstRetainedLine();
            const int64_t last = terminal.screenTopLine() + terminal.rows();
            // The two positions are drawn independently, so the end may lie before the start.
            // checkInvariants still requires the selection read back to be in reading order.
            const term::AbsPos start{input.ConsumeIntegralInRange<int64_t>(first - 2, last + 2),
                input.ConsumeIntegralInRange(-2, terminal.columns() + 2)};
            const term::AbsPos end{input.ConsumeIntegralInRange<int64_t>(first - 2, last + 2),
                input.ConsumeIntegralInRange(-2, terminal.columns() + 2)};
            (void)terminal.text(start, end);
            if (input.ConsumeBool()) {
                terminal.setSelection({start, end});
                bytewise.setSelection({start, end});
            }
            break;
        }
        default: {
            // The string may be shorter than 512 bytes, or empty, and may stop inside an escape
            // sequence or a UTF-8 character; the next feed then continues from there.
            const std::string bytes = input.ConsumeRandomLengthString(512);
            terminal.feed(bytes);
            for (char byte : bytes)
                bytewise.feed(std::string_view(&byte, 1));
            // Only feeding steps compare the two terminals, so a difference caused by a resize or
            // a new limit can show up no earlier than the next feed.
            checkSameContent(terminal, bytewise);
            break;
        }
        }
        // The break statements above leave only the switch, so this runs after each step,
        // whichever was chosen.
        checkInvariants(terminal);
    }
    return 0;
}
