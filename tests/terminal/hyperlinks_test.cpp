#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

// Row `row` of the screen as one character per cell: the first letter of the cell's link
// target, or '.' for a cell without a link.
std::string linkRow(const Terminal& t, int row, int columns)
{
    std::string out;
    for (int column = 0; column < columns; ++column) {
        std::optional<Hyperlink> link = t.hyperlinkAt({t.screenTopLine() + row, column});
        out += link ? link->uri.front() : '.';
    }
    return out;
}

TEST(Hyperlinks, CellsCarryTheLinkTheyWerePrintedWith)
{
    struct Case {
        const char* name;
        const char* input;
        const char* links; // of row 0, 8 columns
    };
    const Case cases[] = {
        {"ST-terminated", "x\x1b]8;;a:1\x1b\\link\x1b]8;;\x1b\\y", ".aaaa..."},
        {"BEL-terminated, with parameters", "\x1b]8;id=7:k=v;b\ab\x1b]8;;\ac", "b......."},
        {"a new link replaces the open one", "\x1b]8;;a\aa\x1b]8;;b\abb", "abb....."},
        {"SGR reset keeps the link", "\x1b]8;;a\a\x1b[1;31mx\x1b[mx", "aa......"},
        {"wide character, both halves", "\x1b]8;;a\a\xe4\xb8\x80", "aa......"},
        {"erasing removes links", "\x1b]8;;a\aabcd\x1b[2D\x1b[K", "aa......"},
        {"ECH removes links", "\x1b]8;;a\aabcd\x1b[1G\x1b[2X", "..aa...."},
        {"overwriting without a link", "\x1b]8;;a\aabcd\x1b]8;;\a\x1b[1Gxy", "..aa...."},
        {"non-ASCII target ends the link", "\x1b]8;;a\aa\x1b]8;;\xc3\xa9\ab", "a......."},
        {"target with a space ends the link", "\x1b]8;;a\aa\x1b]8;;a b\ab", "a......."},
        {"no parameter field is ignored", "\x1b]8;;a\aa\x1b]8;b\ab", "aa......"},
        {"RIS ends the link",
            "\x1b]8;;a\a\x1b"
            "cab",
            "........"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(8, 3, 10);
        t.feed(c.input);
        EXPECT_EQ(linkRow(t, 0, 8), c.links);
    }
}

TEST(Hyperlinks, NumbersNameTheSameTargetAndIdWherever)
{
    Terminal t(10, 2, 100);
    t.feed("\x1b]8;id=1;http://x/\aab\x1b]8;;\a \x1b]8;id=2;http://x/\acd\x1b]8;;\a"
           " \x1b]8;id=1;http://x/\aef\x1b]8;;\a");
    auto numberAt = [&t](
                        int column) { return t.line(t.screenTopLine())->cell(column).hyperlink(); };
    EXPECT_NE(numberAt(0), 0);
    EXPECT_EQ(numberAt(0), numberAt(1));
    EXPECT_EQ(numberAt(0), numberAt(6)); // same id and target: one link
    EXPECT_NE(numberAt(0), numberAt(3)); // other id
    EXPECT_EQ(t.hyperlink(numberAt(3))->id, "2");
    EXPECT_EQ(t.hyperlink(numberAt(3))->uri, "http://x/");
    EXPECT_EQ(t.hyperlink(0), nullptr);
    EXPECT_EQ(t.hyperlinkAt({t.screenTopLine(), 99}), std::nullopt);

    // The link goes with its text into the scrollback.
    t.feed("\r\n\r\n\r\n");
    EXPECT_EQ(t.hyperlinkAt({0, 6})->uri, "http://x/");
}

TEST(Hyperlinks, NumbersNoCellCarriesAreReused)
{
    // Far more links than there are numbers pass through one cell; the link kept on the first
    // row and the one open in the saved cursor's pen stay right throughout.
    Terminal t(20, 3, 0);
    t.feed("\x1b]8;;keep\akeep\x1b]8;;\a\r\n\x1b]8;;saved\a\x1b"
           "7");
    for (int i = 0; i < 3 * Cell::kMaxHyperlink; ++i)
        t.feed("\r\x1b]8;;n" + std::to_string(i) + "\ax");
    t.feed("\x1b]8;;\a\x1b"
           "8z");
    EXPECT_EQ(t.hyperlinkAt({0, 3})->uri, "keep");
    EXPECT_EQ(t.hyperlinkAt({1, 0})->uri, "saved");
    t.feed("\x1b]8;;last\ay");
    EXPECT_EQ(t.hyperlinkAt({1, 1})->uri, "last");
}

} // namespace
} // namespace term
