/*
 * Tests clipboard writes requested through OSC 52 and the base64 decoder. A RecordingListener
 * notes what the Terminal passes on, both clipboard writes and replies to the program. The tests
 * cover target selection, refusal of reads, the size limit, and which base64 spellings are
 * accepted.
 */
#include <gtest/gtest.h>

#include <optional>

#include "terminal/base64.h"
#include "terminal_fixture.h"

namespace term {
namespace {

using testing::RecordingListener;

TEST(Clipboard, ProgramsSetTheClipboardButNeverReadIt)
{
    // Each expected write is the target letters, a colon and the decoded text. Targets come out in
    // a fixed order, so "pc" is reported as "cp". An empty list means that the request was
    // dropped.
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> writes;
    };
    const Case cases[] = {
        {"clipboard, BEL-terminated", "\x1b]52;c;aGVsbG8=\a", {"c:hello"}},
        {"primary, ST-terminated", "\x1b]52;p;aGk=\x1b\\", {"p:hi"}},
        {"both", "\x1b]52;pc;aGk=\a", {"cp:hi"}},
        {"no target means the usual selection", "\x1b]52;;aGk=\a", {"c:hi"}},
        {"s is the usual selection", "\x1b]52;s;aGk=\a", {"c:hi"}},
        {"unpadded", "\x1b]52;c;aGk\a", {"c:hi"}},
        {"UTF-8 text", "\x1b]52;c;w6lt\a", {"c:\xc3\xa9m"}},
        {"empty clears", "\x1b]52;c;\a", {"c:"}},
        {"read is refused", "\x1b]52;c;?\a", {}},
        {"not base64", "\x1b]52;c;a*b=\a", {}},
        {"cut buffers only", "\x1b]52;0;aGk=\a", {}},
        {"no data field", "\x1b]52;c\a", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(20, 4, 10);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(c.input);
        EXPECT_EQ(listener.clipboardWrites, c.writes);
        // No reply may be sent, above all for the read request, since a reply would hand the
        // clipboard to the program.
        EXPECT_EQ(listener.replies, "");
    }
}

TEST(Clipboard, AcceptsUpToOneMebibyteAndDropsLargerWrites)
{
    auto writeOf = [](size_t bytes) {
        // One group of four characters for each started group of three bytes.
        std::string encoded((bytes + 2) / 3 * 4, 'Q'); // "QQQQ" decodes to A\x04\x10 ...
        size_t remainder = bytes % 3;
        if (remainder != 0) // pad so that exactly `bytes` bytes decode
            encoded.replace(encoded.size() - (3 - remainder), 3 - remainder, 3 - remainder, '=');
        Terminal t(20, 4, 10);
        RecordingListener listener;
        t.setListener(&listener);
        // The trailing text proves that even a dropped sequence is consumed up to its terminator
        // and does not spill onto the screen.
        t.feed("\x1b]52;c;" + encoded + "\a" + "after");
        EXPECT_EQ(testing::screenText(t), "after");
        return listener.clipboardWrites.empty() ? std::optional<size_t>()
                                                : listener.clipboardWrites[0].size() - 2;
    };
    EXPECT_EQ(writeOf(1024 * 1024), 1024u * 1024u);
    // Both this size and the accepted one encode to 349526 groups and differ only in padding, so
    // the limit has to count decoded bytes exactly.
    EXPECT_EQ(writeOf(1024 * 1024 + 1), std::nullopt);
    EXPECT_EQ(writeOf(3 * 1024 * 1024), std::nullopt);
}

TEST(Clipboard, Base64DecodingIsStrict)
{
    EXPECT_EQ(decodeBase64("TWFu", 10), "Man");
    EXPECT_EQ(decodeBase64("TWE=", 10), "Ma");
    EXPECT_EQ(decodeBase64("TQ==", 10), "M");
    EXPECT_EQ(decodeBase64("TQ", 10), "M");
    EXPECT_EQ(decodeBase64("+/+/", 10), "\xfb\xff\xbf");
    // A lone character carries 6 bits, too few for a byte. Padding may be left out altogether, but
    // not in part or in the middle.
    EXPECT_EQ(decodeBase64("T", 10), std::nullopt);
    EXPECT_EQ(decodeBase64("TQ=", 10), std::nullopt);
    EXPECT_EQ(decodeBase64("T=Q=", 10), std::nullopt);
    EXPECT_EQ(decodeBase64("TWFu", 2), std::nullopt);
}

} // namespace
} // namespace term
