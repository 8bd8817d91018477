#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::RecordingListener;

struct ReplyCase {
    const char* name;
    const char* input;
    const char* reply;
};

void runCases(std::initializer_list<ReplyCase> cases)
{
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(80, 24, 100);
        t.setCellPixelSize(9, 18);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(c.input);
        EXPECT_EQ(listener.replies, c.reply);
    }
}

TEST(Replies, DeviceAttributesAndStatus)
{
    runCases({
        {"DA1 claims no 132 columns", "\x1b[c", "\x1b[?65;2;6;9;15;16;17;18;21;22;28;29c"},
        {"DA1 with 0", "\x1b[0c", "\x1b[?65;2;6;9;15;16;17;18;21;22;28;29c"},
        {"DECID answers as DA1", "\x1bZ", "\x1b[?65;2;6;9;15;16;17;18;21;22;28;29c"},
        {"DA1 at level 1", "\x1b[61\"p\x1b[c", "\x1b[?1;2c"},
        {"DA1 at level 3", "\x1b[63;1\"p\x1b[c", "\x1b[?63;2;6;9;15;16;17;18;21;22;28;29c"},
        {"DA2", "\x1b[>c", "\x1b[>64;314;0c"},
        {"DA3", "\x1b[=c", "\x1bP!|00000000\x1b\\"},
        {"DSR 5", "\x1b[5n", "\x1b[0n"},
        {"CPR", "\x1b[5;7H\x1b[6n", "\x1b[5;7R"},
        {"CPR in origin mode is relative", "\x1b[3;10r\x1b[?6h\x1b[2;4H\x1b[6n", "\x1b[2;4R"},
        {"DECXCPR names the page", "\x1b[5;7H\x1b[?6n", "\x1b[?5;7;1R"},
        {"DSR keyboard", "\x1b[?26n", "\x1b[?27;1;0;0n"},
        {"DSR locator status", "\x1b[?53n\x1b[?55n", "\x1b[?50n\x1b[?50n"},
        {"DSR locator type", "\x1b[?56n", "\x1b[?57;0n"},
        {"DSR macro space", "\x1b[?62n", "\x1b[0*{"},
        {"DSR memory checksum with its id", "\x1b[?63;7n", "\x1bP7!~0000\x1b\\"},
        {"DSR data integrity", "\x1b[?75n", "\x1b[?70n"},
        {"DSR multiple sessions", "\x1b[?85n", "\x1b[?83n"},
        {"DSR unknown is not answered", "\x1b[?99n", ""},
        {"CPR while a wrap is pending", "\x1b[1;80HX\x1b[6n", "\x1b[1;80R"},
    });
}

TEST(Replies, ModeReports)
{
    runCases({
        {"DECRQM set", "\x1b[?2004h\x1b[?2004$p", "\x1b[?2004;1$y"},
        {"DECRQM reset", "\x1b[?1$p", "\x1b[?1;2$y"},
        {"DECRQM auto-wrap is on by default", "\x1b[?7$p", "\x1b[?7;1$y"},
        {"DECRQM cursor visibility", "\x1b[?25l\x1b[?25$p", "\x1b[?25;2$y"},
        {"DECRQM mouse mode", "\x1b[?1002h\x1b[?1002$p\x1b[?1000$p",
            "\x1b[?1002;1$y\x1b[?1000;2$y"},
        {"DECRQM alternate screen", "\x1b[?1049h\x1b[?1049$p", "\x1b[?1049;1$y"},
        {"DECRQM focus and synchronized output", "\x1b[?1004h\x1b[?2026h\x1b[?1004$p\x1b[?2026$p",
            "\x1b[?1004;1$y\x1b[?2026;1$y"},
        {"DECRQM reverse wrap and margins", "\x1b[?45h\x1b[?69h\x1b[?45$p\x1b[?69$p",
            "\x1b[?45;1$y\x1b[?69;1$y"},
        {"DECRQM SGR mouse encoding", "\x1b[?1006h\x1b[?1006$p\x1b[?1015$p",
            "\x1b[?1006;1$y\x1b[?1015;2$y"},
        {"DECRQM unknown DEC mode", "\x1b[?4242$p", "\x1b[?4242;0$y"},
        {"DECRQM ANSI insert", "\x1b[4h\x1b[4$p", "\x1b[4;1$y"},
        {"DECRQM ANSI LNM", "\x1b[20$p", "\x1b[20;2$y"},
        {"DECRQM unknown ANSI mode", "\x1b[99$p", "\x1b[99;0$y"},
        {"DECRQM fixed ANSI modes", "\x1b[2$p\x1b[12$p\x1b[19$p",
            "\x1b[2;4$y\x1b[12;3$y\x1b[19;4$y"},
        {"DECRQM DECCOLM is permanently reset", "\x1b[?3h\x1b[?3$p", "\x1b[?3;4$y"},
        {"DECRQM fixed DEC modes", "\x1b[?2$p\x1b[?1034$p\x1b[?1061$p",
            "\x1b[?2;3$y\x1b[?1034;4$y\x1b[?1061;4$y"},
        {"no DECRQM at level 2", "\x1b[62;1\"p\x1b[?7$p\x1b[4$p", ""},
        {"XTRESTORE brings back a saved mode",
            "\x1b[?2004h\x1b[?2004s\x1b[?2004l\x1b[?2004r\x1b[?2004$p", "\x1b[?2004;1$y"},
        {"XTRESTORE of a mode never saved changes nothing", "\x1b[?1h\x1b[?1r\x1b[?1$p",
            "\x1b[?1;1$y"},
        {"XTSAVE of several modes", "\x1b[?7;45s\x1b[?7l\x1b[?45h\x1b[?7;45r\x1b[?7$p\x1b[?45$p",
            "\x1b[?7;1$y\x1b[?45;2$y"},
    });
}

TEST(Replies, SettingReports)
{
    runCases({
        {"DECRQSS SGR default", "\x1bP$qm\x1b\\", "\x1bP1$r0m\x1b\\"},
        {"DECRQSS SGR", "\x1b[1;4;31;48;5;200m\x1bP$qm\x1b\\", "\x1bP1$r0;1;4;31;48;5;200m\x1b\\"},
        {"DECRQSS SGR truecolour and bright", "\x1b[38;2;1;2;3;103m\x1bP$qm\x1b\\",
            "\x1bP1$r0;38;2;1;2;3;103m\x1b\\"},
        {"DECRQSS DECSTBM", "\x1b[5;10r\x1bP$qr\x1b\\", "\x1bP1$r5;10r\x1b\\"},
        {"DECRQSS DECSLRM", "\x1b[?69h\x1b[3;70s\x1bP$qs\x1b\\", "\x1bP1$r3;70s\x1b\\"},
        {"DECRQSS DECSCUSR", "\x1b[4 q\x1bP$q q\x1b\\", "\x1bP1$r4 q\x1b\\"},
        {"DECRQSS DECSCA", "\x1b[1\"q\x1bP$q\"q\x1b\\", "\x1bP1$r1\"q\x1b\\"},
        {"DECRQSS DECSCL", "\x1bP$q\"p\x1b\\", "\x1bP1$r65;1\"p\x1b\\"},
        {"DECRQSS DECSCL after a change", "\x1b[62;1\"p\x1bP$q\"p\x1b\\", "\x1bP1$r62;1\"p\x1b\\"},
        {"DECRQSS unknown", "\x1bP$qz\x1b\\", "\x1bP0$r\x1b\\"},
        {"DECRQSS DECSACE", "\x1bP$q*x\x1b\\\x1b[2*x\x1bP$q*x\x1b\\",
            "\x1bP1$r1*x\x1b\\\x1bP1$r2*x\x1b\\"},
        {"DECRQSS DECSASD and DECSSDT", "\x1bP$q$}\x1b\\\x1bP$q$~\x1b\\",
            "\x1bP1$r0$}\x1b\\\x1bP1$r0$~\x1b\\"},
        {"DECRQSS DECSLPP and DECSNLS", "\x1bP$qt\x1b\\\x1bP$q*|\x1b\\",
            "\x1bP1$r24t\x1b\\\x1bP1$r24*|\x1b\\"},
    });
}

TEST(Replies, EightBitControls)
{
    runCases({
        {"S8C1T: CSI replies", "\x1b G\x1b[5n\x1b[6n",
            "\x9b"
            "0n\x9b"
            "1;1R"},
        {"S8C1T: DA1 and DA2", "\x1b G\x1b[c\x1b[>c",
            "\x9b?65;2;6;9;15;16;17;18;21;22;28;29c\x9b>64;314;0c"},
        {"S8C1T: DECRQM", "\x1b G\x1b[?7$p", "\x9b?7;1$y"},
        {"S8C1T: DECRQSS in DCS and ST", "\x1b G\x1bP$qr\x1b\\",
            "\x90"
            "1$r1;24r\x9c"},
        {"S8C1T: DA3", "\x1b G\x1b[=c", "\x90!|00000000\x9c"},
        {"S8C1T: OSC colour reply ended as asked", "\x1b G\x1b]4;1;?\x1b\\\x1b]10;?\x07",
            "\x9d"
            "4;1;rgb:cdcd/0000/0000\x9c\x9d"
            "10;rgb:ffff/ffff/ffff\x07"},
        {"S7C1T turns them off", "\x1b G\x1b F\x1b[5n", "\x1b[0n"},
        {"S8C1T is ignored at level 1", "\x1b[61\"p\x1b G\x1b[5n", "\x1b[0n"},
        {"DECSCL with 0 or no controls parameter: 8-bit", "\x1b[64;0\"p\x1b[5n\x1b[65\"p\x1b[5n",
            "\x9b"
            "0n\x9b"
            "0n"},
        {"DECSCL with 2: 8-bit, reported as 0", "\x1b[63;2\"p\x1bP$q\"p\x1b\\",
            "\x90"
            "1$r63;0\"p\x9c"},
        {"DECSCL with 1: 7-bit", "\x1b G\x1b[64;1\"p\x1b[5n", "\x1b[0n"},
        {"DECSCL level 1 has only 7-bit controls", "\x1b G\x1b[61;2\"p\x1b[5n", "\x1b[0n"},
        {"RIS goes back to 7-bit",
            "\x1b G\x1b"
            "c\x1b[5n",
            "\x1b[0n"},
        {"soft reset keeps 8-bit", "\x1b G\x1b[!p\x1b[5n",
            "\x9b"
            "0n"},
    });
}

TEST(Replies, WindowReports)
{
    runCases({
        {"text area in cells", "\x1b[18t", "\x1b[8;24;80t"},
        {"text area in pixels", "\x1b[14t", "\x1b[4;432;720t"},
        {"cell size in pixels", "\x1b[16t", "\x1b[6;18;9t"},
        {"the title cannot be read back", "\x1b]2;secret\x07\x1b[21t\x1b[20t", ""},
        {"CSI > t is ignored, not a window report", "\x1b[>18t", ""},
        {"moving, resizing and iconifying are not answered",
            "\x1b[1t\x1b[2t\x1b[3;10;10t\x1b[8;50;100t\x1b[9;1t\x1b[11t\x1b[13t\x1b[19t", ""},
        {"DECCOLM is ignored", "\x1b[?3h\x1b[18t", "\x1b[8;24;80t"},
    });
}

TEST(Replies, TitleStack)
{
    struct Case {
        const char* name;
        const char* input;
        std::vector<std::string> titles;
    } cases[] = {
        {"push and pop give back the title", "\x1b]2;one\x07\x1b[22;0t\x1b]2;two\x07\x1b[23;0t",
            {"one", "two", "one"}},
        {"pops beyond the pushes change nothing", "\x1b]2;one\x07\x1b[23t\x1b[23;2t", {"one"}},
        {"popping the icon name leaves the title", "\x1b]2;one\x07\x1b[22t\x1b]2;two\x07\x1b[23;1t",
            {"one", "two"}},
        {"nested pushes", "\x1b]2;a\x07\x1b[22t\x1b]2;b\x07\x1b[22t\x1b]2;c\x07\x1b[23t\x1b[23t",
            {"a", "b", "c", "b", "a"}},
        {"title mode 0 takes hexadecimal", "\x1b[>0t\x1b]2;6869\x07\x1b]2;zz\x07", {"hi"}},
        {"RIS resets the title modes and the stack",
            "\x1b[>0t\x1b]2;6869\x07\x1b[22t\x1b"
            "c\x1b]2;6869\x07\x1b[23t",
            {"hi", "6869"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(80, 24, 100);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(c.input);
        EXPECT_EQ(listener.titles, c.titles);
        EXPECT_EQ(listener.replies, "");
    }
}

TEST(Replies, ColourStrings)
{
    // Each colour string set as palette colour 1 and read back.
    struct Case {
        const char* text;
        const char* reported;
    } cases[] = {
        {"#fff", "f0f0/f0f0/f0f0"}, // shifted, not scaled
        {"#123", "1010/2020/3030"},
        {"#ffffff", "ffff/ffff/ffff"},
        {"#fffffffff", "ffff/ffff/ffff"},
        {"#0123456789AB", "0101/4545/8989"},
        {"rgb:f/f/f", "ffff/ffff/ffff"}, // scaled
        {"rgb:8/80/800", "8888/8080/8080"},
        {"RGB:1/2/3", "1111/2222/3333"},
        {"rgbi:1/0.5/0", "ffff/bbbb/0000"},
        {"rgbi:0.5/0.5/0.5", "c1c1/bbbb/bbbb"}, // through each channel's intensities
        {"CIEXYZ:0/0/0", "0000/0000/0000"},
        {"CIEXYZ:0.94967/1/1.40604", "ffff/ffff/ffff"}, // the screen's white
        {"CIELab:100/0/0", "ffff/ffff/ffff"},
        {"CIELab:0/0/0", "0000/0000/0000"},
        {"CIELuv:100/0/0", "ffff/ffff/ffff"},
        {"cieuvy:0.18835/0.44626/1", "ffff/ffff/ffff"},
        {"CIExyY:0.28300/0.29800/1", "ffff/ffff/ffff"},
        {"TekHVC:0/100/0", "ffff/ffff/ffff"},
        {"TekHVC:123/0/50", "0000/0000/0000"},
        {"TekHVC:-240/50/20", "TekHVC:120/50/20"}, // hue wraps round
        {"TekHVC:480/50/20", "TekHVC:120/50/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Terminal t(80, 24, 100);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(std::string("\x1b]4;1;") + c.text + "\x07\x1b]4;1;?\x07");
        std::string reported = c.reported;
        if (reported.find(':') != std::string::npos) {
            // Another string for the same colour.
            t.feed("\x1b]4;1;" + reported + "\x07\x1b]4;1;?\x07");
            size_t half = listener.replies.size() / 2;
            EXPECT_EQ(listener.replies.substr(0, half), listener.replies.substr(half));
            continue;
        }
        EXPECT_EQ(listener.replies, std::string("\x1b]4;1;rgb:") + c.reported + "\x07");
    }
    // What no colour space reads leaves the colour as it was.
    for (const char* bad :
        {"#ff", "#fffg", "rgb:1/2", "rgb:12345/1/1", "rgbi:2/0/0", "CIELab:101/0/0",
            "CIExyY:2/0.3/1", "TekHVC:0/101/0", "CIEXYZ:0/x/0", "nonsense:1/2/3", "rgb:1/2/3/"}) {
        SCOPED_TRACE(bad);
        Terminal t(80, 24, 100);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(std::string("\x1b]4;1;?\x07\x1b]4;1;") + bad + "\x07\x1b]4;1;?\x07");
        EXPECT_EQ(listener.replies.substr(0, listener.replies.size() / 2),
            listener.replies.substr(listener.replies.size() / 2));
    }
}

TEST(Replies, ColourQueriesAndResets)
{
    runCases({
        {"OSC 4 query", "\x1b]4;1;?\x07", "\x1b]4;1;rgb:cdcd/0000/0000\x07"},
        {"OSC 4 set then query", "\x1b]4;1;rgb:12/34/56;1;?\x1b\\",
            "\x1b]4;1;rgb:1212/3434/5656\x1b\\"},
        {"OSC 4 set with #", "\x1b]4;200;#ff8000\x07\x1b]4;200;?\x07",
            "\x1b]4;200;rgb:ffff/8080/0000\x07"},
        {"OSC 4 four-digit channels", "\x1b]4;3;rgb:ffff/0000/8000\x07\x1b]4;3;?\x07",
            "\x1b]4;3;rgb:ffff/0000/8080\x07"},
        {"OSC 104 resets one entry", "\x1b]4;1;#000000\x07\x1b]104;1\x07\x1b]4;1;?\x07",
            "\x1b]4;1;rgb:cdcd/0000/0000\x07"},
        {"OSC 104 resets all", "\x1b]4;2;#000000\x07\x1b]104\x07\x1b]4;2;?\x07",
            "\x1b]4;2;rgb:0000/cdcd/0000\x07"},
        {"OSC 10 and 11 queries", "\x1b]10;?\x07\x1b]11;?\x07",
            "\x1b]10;rgb:ffff/ffff/ffff\x07\x1b]11;rgb:0000/0000/0000\x07"},
        {"OSC 10 with two fields queries 10 and 11", "\x1b]10;?;?\x07",
            "\x1b]10;rgb:ffff/ffff/ffff\x07\x1b]11;rgb:0000/0000/0000\x07"},
        {"OSC 11 set and OSC 111 reset",
            "\x1b]11;#102030\x07\x1b]11;?\x07\x1b]111\x07\x1b]11;?\x07",
            "\x1b]11;rgb:1010/2020/3030\x07\x1b]11;rgb:0000/0000/0000\x07"},
        {"OSC 12 cursor colour", "\x1b]12;?\x07", "\x1b]12;rgb:ffff/ffff/ffff\x07"},
        {"OSC 17 and 19 unset report the reversed text colours", "\x1b]17;?\x07\x1b]19;?\x07",
            "\x1b]17;rgb:ffff/ffff/ffff\x07\x1b]19;rgb:0000/0000/0000\x07"},
        {"OSC 17 set and OSC 117 reset",
            "\x1b]17;#102030\x07\x1b]17;?\x07\x1b]117\x07\x1b]17;?\x07",
            "\x1b]17;rgb:1010/2020/3030\x07\x1b]17;rgb:ffff/ffff/ffff\x07"},
        {"OSC 10 fields run on to 19, past the mouse and Tektronix colours",
            "\x1b]12;?;#111;#222;#333;#444;?;#555;#666\x07\x1b]19;?\x07",
            "\x1b]12;rgb:ffff/ffff/ffff\x07\x1b]17;rgb:ffff/ffff/ffff\x07"
            "\x1b]19;rgb:6060/6060/6060\x07"},
        {"OSC 5 set and query", "\x1b]5;0;#102030\x07\x1b]5;0;?;1;?\x07",
            "\x1b]5;0;rgb:1010/2020/3030\x07\x1b]5;1;rgb:ffff/ffff/ffff\x07"},
        {"OSC 4 from 256 is OSC 5", "\x1b]4;258;#abc\x07\x1b]4;258;?\x07\x1b]5;2;?\x07",
            "\x1b]4;258;rgb:a0a0/b0b0/c0c0\x07\x1b]5;2;rgb:a0a0/b0b0/c0c0\x07"},
        {"OSC 105 resets one or all special colours",
            "\x1b]5;0;#111;1;#222\x07\x1b]105;0\x07\x1b]5;0;?;1;?\x07\x1b]105\x07\x1b]5;1;?\x07",
            "\x1b]5;0;rgb:ffff/ffff/ffff\x07\x1b]5;1;rgb:2020/2020/2020\x07"
            "\x1b]5;1;rgb:ffff/ffff/ffff\x07"},
        {"RIS resets the selection colours",
            "\x1b]19;#123\x07\x1b"
            "c\x1b]19;?\x07",
            "\x1b]19;rgb:0000/0000/0000\x07"},
        {"a colour that cannot be parsed is ignored", "\x1b]4;1;nonsense\x07\x1b]4;1;?\x07",
            "\x1b]4;1;rgb:cdcd/0000/0000\x07"},
        {"OSC 52 clipboard is never answered", "\x1b]52;c;?\x07", ""},
    });
}

TEST(Replies, HostColoursAreReportedAndRestored)
{
    Terminal t(10, 2, 0);
    RecordingListener listener;
    t.setListener(&listener);
    t.setDefaultColors({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    t.setHostPaletteColor(5, {0xaa, 0xbb, 0xcc});
    t.feed("\x1b]10;#ffffff\x07\x1b]4;5;#000000\x07\x1b]110\x07\x1b]104;5\x07\x1b]10;?\x07\x1b]4;5;"
           "?\x07");
    EXPECT_EQ(listener.replies, "\x1b]10;rgb:0101/0202/0303\x07\x1b]4;5;rgb:aaaa/bbbb/cccc\x07");
    EXPECT_EQ(t.resolve(Color::indexed(5), true), (Rgb{0xaa, 0xbb, 0xcc}));
    EXPECT_EQ(t.resolve(Color(), false), (Rgb{4, 5, 6}));
}

TEST(Replies, RectangularChecksum)
{
    struct Case {
        const char* name;
        const char* input;
        const char* reply;
    } cases[] = {
        // Empty cells count as spaces: 4 × 0x20 = 0x80, negated 0xFF80.
        {"empty 2×2", "\x1b[1;1;1;1;2;2*y", "\x1bP1!~FF80\x1b\\"},
        // 'A' (0x41) + 3 spaces (0x60) = 0xA1 → 0xFF5F.
        {"one letter", "A\x1b[7;1;1;1;2;2*y", "\x1bP7!~FF5F\x1b\\"},
        // Bold adds 0x80: 0x41 + 0x80 = 0xC1 → 0xFF3F.
        {"bold letter", "\x1b[1mA\x1b[0;1;1;1;1;1*y", "\x1bP0!~FF3F\x1b\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(10, 4, 0);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(c.input);
        EXPECT_EQ(listener.replies, c.reply);
    }
}

} // namespace
} // namespace term
