#include <gtest/gtest.h>

#include <string>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::RecordingListener;
using testing::screenText;

// Everything observable about the screen: text, per-cell rendition, wrap flags, cursor, modes.
std::string dumpState(const Terminal& t)
{
    std::string out;
    for (int64_t l = t.firstRetainedLine(); l < t.screenTopLine() + t.rows(); ++l) {
        auto line = t.line(l);
        out += line->text(0, line->columns()) + (line->isWrapped() ? "+" : "") + "\n";
        for (int c = 0; c < line->columns(); ++c) {
            Cell cell = line->cell(c);
            out += std::to_string(cell.glyph()) + "/" + std::to_string(cell.attributes()) + "/" +
                std::to_string(int(cell.foreground().kind())) +
                std::to_string(cell.foreground().index()) + "/" +
                std::to_string(int(cell.background().kind())) + " ";
        }
        out += "\n";
    }
    Cursor c = t.cursor();
    out += std::to_string(c.row) + "," + std::to_string(c.column) + (c.pendingWrap ? "w" : "") +
        (c.visible ? "v" : "") + std::to_string(int(c.shape));
    const Modes& m = t.modes();
    out += m.alternateScreen ? "A" : "-";
    out += m.bracketedPaste ? "P" : "-";
    out += m.applicationCursorKeys ? "C" : "-";
    out += std::to_string(int(m.mouseTracking)) + std::to_string(int(m.mouseEncoding));
    return out;
}

std::string eventsOf(const RecordingListener& l)
{
    std::string out = l.replies + "|bells=" + std::to_string(l.bells);
    for (const auto& title : l.titles)
        out += "|title=" + title;
    for (const auto& dir : l.directories)
        out += "|dir=" + dir;
    for (const auto& [kind, at] : l.marks) {
        out += "|mark=" + std::to_string(int(kind)) + "@" + std::to_string(at.line) + ":" +
            std::to_string(at.column);
    }
    return out;
}

// A stream that touches every parser state and the UTF-8 decoder.
const std::string kMixedStream =
    "plain \x1b[1;31mred\x1b[0m \xe6\xbc\xa2\xe5\xad\x97 e\xcc\x81 \xf0\x9f\x98\x80\r\n"
    "\x1b]2;T\xc3\xa9tle\x07\x1b]7;file://host/tmp\x1b\\\x1b]133;A\x07$ \x1b]133;B\x07"
    "\x1b[?2004h\x1b[?1049h\x1b[2J\x1b[3;4Halt\x1b[?1049l\x1b[c\x1bP$qm\x1b\\"
    "\x1b(0lqk\x1b(B\x07\x1b[38:2::1:2:3mrgb\x1b[m\x1b[?25l\x1b[5 q"
    "\x1b_apc string\x1b\\\x1b^pm\x1b\\\x1bXsos\x1b\\0123456789012345678901234567890\xe2\x82";

TEST(Parser, ChunkingNeverMatters)
{
    Terminal whole(24, 6, 50);
    RecordingListener wholeEvents;
    whole.setListener(&wholeEvents);
    whole.feed(kMixedStream);
    const std::string expectedState = dumpState(whole);
    const std::string expectedEvents = eventsOf(wholeEvents);
    ASSERT_NE(expectedEvents.find("title=T\xc3\xa9tle"), std::string::npos);

    for (size_t split = 0; split <= kMixedStream.size(); ++split) {
        SCOPED_TRACE("split at " + std::to_string(split));
        Terminal t(24, 6, 50);
        RecordingListener events;
        t.setListener(&events);
        t.feed(std::string_view(kMixedStream).substr(0, split));
        t.feed(std::string_view(kMixedStream).substr(split));
        ASSERT_EQ(dumpState(t), expectedState);
        ASSERT_EQ(eventsOf(events), expectedEvents);
    }

    Terminal bytewise(24, 6, 50);
    RecordingListener events;
    bytewise.setListener(&events);
    for (char c : kMixedStream)
        bytewise.feed(std::string_view(&c, 1));
    EXPECT_EQ(dumpState(bytewise), expectedState);
    EXPECT_EQ(eventsOf(events), expectedEvents);
}

// Runs of plain lines may be taken many at a time, the ones that scroll off going straight to
// the scrollback; the result must be what feeding them a byte at a time (one line at a time)
// gives, in every state where that shortcut applies or must not.
TEST(Parser, RunsOfPlainLinesEndAsLineByLine)
{
    auto lines = [](int count, int length, const std::string& prefix = "") {
        std::string out;
        for (int i = 0; i < count; ++i) {
            std::string text = prefix + std::to_string(i);
            text.resize(size_t(length), '.');
            out += text + "\r\n";
        }
        return out;
    };
    struct Case {
        const char* name;
        int columns, rows;
        int64_t scrollback;
        std::string stream;
    } cases[] = {
        {"numbered lines from an empty screen", 20, 5, 100, lines(60, 6)},
        {"more lines than one batch takes", 20, 5, 10000, lines(5000, 4)},
        {"a prompt on the cursor row first", 20, 5, 100, "$ cat file\r\n" + lines(30, 7) + "$ "},
        {"lines one short of, as long as and longer than a row", 10, 4, 100,
            lines(12, 9) + lines(12, 10) + lines(12, 11) + lines(12, 9)},
        {"empty lines and trailing spaces", 10, 4, 100,
            std::string(30, '\r') + "\r\n\r\n\r\n" + lines(20, 0) + "ab  \r\n" +
                lines(20, 5, "  ")},
        {"in the pen's colours and attributes", 20, 5, 100,
            "\x1b[1;31;4m" + lines(40, 6) + "\x1b[m"},
        {"with a coloured background (each new row takes it)", 20, 5, 100,
            "\x1b[44m" + lines(40, 6) + "\x1b[m" + lines(40, 6)},
        {"no scrollback", 20, 5, 0, lines(40, 6)},
        {"a scrollback smaller than the screen", 20, 5, 3, lines(40, 6)},
        {"one row", 20, 1, 10, lines(25, 6)},
        {"then REP and a line without its end", 20, 5, 100,
            lines(30, 6) + "\x1b[3bx" + lines(2, 3) + "tail"},
        {"inside a scroll region", 20, 6, 100, "\x1b[2;5r\x1b[5;1H" + lines(30, 6)},
        {"on the alternate screen", 20, 5, 100,
            "\x1b[?1049h\x1b[5;1H" + lines(30, 6) + "\x1b[?1049l"},
        {"in insert mode and a line-drawing set", 20, 5, 100,
            "\x1b[4h" + lines(20, 6) + "\x1b[4l\x1b(0" + lines(20, 6) + "\x1b(B" + lines(20, 6)},
        {"with a prompt mark and a wrapped row above", 10, 4, 100,
            "\x1b]133;A\x07" + lines(10, 6) + std::string(15, 'w') + "\r\n" + lines(10, 6)},
        {"after a clear, lines shorter than the screen", 20, 5, 100,
            lines(8, 6) + "\x1b[2J\x1b[H" + lines(3, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = [&](const Terminal& t) {
            return std::to_string(t.firstRetainedLine()) + ":" + std::to_string(t.screenTopLine()) +
                "\n" + dumpState(t);
        };
        Terminal whole(c.columns, c.rows, c.scrollback);
        whole.feed(c.stream);
        Terminal bytewise(c.columns, c.rows, c.scrollback);
        for (char ch : c.stream)
            bytewise.feed(std::string_view(&ch, 1));
        EXPECT_EQ(state(whole), state(bytewise));
    }
}

TEST(Parser, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string input;
        std::string text;
    } cases[] = {
        {"invalid byte",
            "a\xff"
            "b",
            "a\xef\xbf\xbd"
            "b"},
        {"truncated two-byte", "\xc3(", "\xef\xbf\xbd("},
        {"truncated three-byte before ASCII",
            "\xe2\x82"
            "A",
            "\xef\xbf\xbd"
            "A"},
        {"surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"overlong", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"lone continuation", "\x80z", "\xef\xbf\xbdz"},
        {"cut by a control", "\xe2\x82\x1b[1mX", "\xef\xbf\xbdX"},
        {"valid four-byte", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {"C1 as UTF-8 is not obeyed",
            "a\xc2\x9b"
            "1mb",
            "a1mb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(20, 2, 0);
        t.feed(c.input);
        EXPECT_EQ(screenText(t), c.text);
    }
}

TEST(Parser, SequenceSyntaxEdgeCases)
{
    struct Case {
        const char* name;
        std::string input;
        std::string text;
    } cases[] = {
        {"CAN aborts a CSI",
            "\x1b[3\x18"
            "1mX",
            "1mX"},
        {"SUB aborts an OSC",
            "\x1b]2;t\x1a"
            "X",
            "X"},
        {"ESC restarts a sequence", "\x1b[3\x1b[2CX", "  X"},
        {"C0 inside a CSI is executed", "ab\x1b[\r2CX", "abX"},
        {"too many intermediates ignore the sequence", "\x1b[1 !\"qX", "X"},
        {"private marker after parameters is ignored", "\x1b[1?hX", "X"},
        {"unknown final is ignored", "\x1b[5yX", "X"},
        {"unknown escape is ignored",
            "\x1b"
            "zX",
            "X"},
        {"huge parameter clamps", "\x1b[99999999999999999999CX", "                   X"},
        {"DCS with unknown final is swallowed", "\x1bPq#0;1;2\x1b\\X", "X"},
        {"BEL ends an OSC without ringing", "\x1b]0;t\x07X", "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(20, 2, 0);
        RecordingListener events;
        t.setListener(&events);
        t.feed(c.input);
        EXPECT_EQ(screenText(t), c.text);
        EXPECT_EQ(events.bells, 0);
    }
}

TEST(Parser, InputIsBounded)
{
    Terminal t(20, 4, 10);
    RecordingListener events;
    t.setListener(&events);

    // An over-long OSC is dropped whole, and parsing goes on afterwards.
    t.feed("\x1b]2;" + std::string(1 << 20, 'x') +
        "\x07"
        "after");
    EXPECT_TRUE(events.titles.empty());
    EXPECT_EQ(screenText(t), "after");

    // So is an over-long DCS.
    t.feed("\x1bP$q" + std::string(1 << 20, 'm') + "\x1b\\");
    EXPECT_EQ(events.replies, "");

    // Thousands of parameters: the extras are dropped.
    std::string manyParams = "\x1b[";
    for (int i = 0; i < 5000; ++i)
        manyParams += "1;";
    t.feed(manyParams + "4mU");
    EXPECT_TRUE(t.line(t.screenTopLine())->cell(5).has(Bold));

    // Combining marks per cell are capped.
    std::string marks = "\r\ne";
    for (int i = 0; i < 1000; ++i)
        marks += "\xcc\x81";
    t.feed(marks);
    EXPECT_LE(t.line(t.screenTopLine() + 1)->codepoints(0).size(), 8u);

    // A huge repeat count does not loop for ever.
    t.feed("\x1b[65535b");
    EXPECT_EQ(t.cursor().row, 3);

    // The scrollback never exceeds its limit.
    for (int i = 0; i < 100; ++i)
        t.feed("line\r\n");
    EXPECT_EQ(t.linesAboveScreen(), 10);
}

TEST(Parser, EventsReachTheListener)
{
    Terminal t(20, 4, 10);
    RecordingListener events;
    t.setListener(&events);
    t.feed("\x1b]0;zero\x07\x1b]1;icon\x07\x1b]2;two\x1b\\\x1b]7;file://h/p%20q\x07\x07");
    EXPECT_EQ(events.titles, (std::vector<std::string>{"zero", "two"}));
    EXPECT_EQ(t.title(), "two");
    EXPECT_EQ(events.directories, (std::vector<std::string>{"file://h/p%20q"}));
    EXPECT_EQ(events.bells, 1);

    t.feed("\x1b]133;A\x07$ \x1b]133;B\x07ls\r\n\x1b]133;C\x07out\r\n\x1b]133;D;0\x07");
    ASSERT_EQ(events.marks.size(), 4u);
    EXPECT_EQ(events.marks[0], std::make_pair(PromptMarkKind::PromptStart, AbsPos{0, 0}));
    EXPECT_EQ(events.marks[1], std::make_pair(PromptMarkKind::CommandStart, AbsPos{0, 2}));
    EXPECT_EQ(events.marks[2], std::make_pair(PromptMarkKind::OutputStart, AbsPos{1, 0}));
    EXPECT_EQ(events.marks[3], std::make_pair(PromptMarkKind::CommandEnd, AbsPos{2, 0}));
    EXPECT_EQ(t.line(0)->promptMarks().promptColumn, 0);
    EXPECT_EQ(t.line(0)->promptMarks().inputColumn, 2);

    int before = events.modeChanges;
    t.feed("\x1b[?2004h\x1b[?1006h\x1b[?1003h\x1b[?2004h");
    EXPECT_EQ(events.modeChanges, before + 3); // setting a mode that is already set is no change
    EXPECT_EQ(t.modes().mouseTracking, MouseTracking::AnyEvent);
    EXPECT_EQ(t.modes().mouseEncoding, MouseEncoding::Sgr);
    t.feed("\x1b[?1003l\x1b=");
    EXPECT_EQ(t.modes().mouseTracking, MouseTracking::None);
    EXPECT_TRUE(t.modes().applicationKeypad);
}

} // namespace
} // namespace term
