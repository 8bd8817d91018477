#include "hosted/link_detection.h"

#include <gtest/gtest.h>

#include "terminal/terminal.h"

namespace {

using hosted::linkAt;
using term::AbsPos;

TEST(LinkDetection, FindsTheUrlUnderACellWithoutTheSentenceAroundIt)
{
    struct Case {
        const char* name;
        std::string text; // fed to a 30-column terminal
        AbsPos cell;
        std::optional<QString> target;
    };
    const Case cases[] = {
        {"a URL ending a sentence", "see https://a.test/x.", {0, 8}, "https://a.test/x"},
        {"a bracketed URL", "(ftp://b.test/f) ok", {0, 3}, "ftp://b.test/f"},
        {"brackets the URL opened stay", "http://c.test/w_(x)", {0, 0}, "http://c.test/w_(x)"},
        {"mail", "to mailto:me@d.test", {0, 6}, "mailto:me@d.test"},
        {"a file URL", "file:///tmp/a b", {0, 4}, "file:///tmp/a"},
        {"a URL wrapped at the margin", "xx https://example.test/long/path/x", {1, 2},
            "https://example.test/long/path/x"},
        {"beside the URL", "see https://a.test/x.", {0, 1}, std::nullopt},
        {"no scheme, no link", "www.example.test", {0, 2}, std::nullopt},
        {"an OSC 8 hyperlink", "\x1b]8;;https://osc.test/\x1b\\here\x1b]8;;\x1b\\ not", {0, 2},
            "https://osc.test/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        term::Terminal terminal(30, 4, 10);
        terminal.feed(c.text);
        const std::optional<hosted::TerminalLink> link = linkAt(terminal, c.cell);
        EXPECT_EQ(link ? std::optional(link->target) : std::nullopt, c.target);
    }
}

TEST(LinkDetection, ALinkCoversItsCellsAndAnOscLinkNamesItsNumber)
{
    term::Terminal terminal(30, 4, 10);
    terminal.feed(
        "xx https://example.test/long/path/x \x1b]8;;https://o.test/\x1b\\ab\x1b]8;;\x1b\\");
    const auto wrapped = linkAt(terminal, AbsPos{0, 10});
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->cells, (term::SelectionRange{AbsPos{0, 3}, AbsPos{1, 5}}));
    EXPECT_EQ(wrapped->hyperlink, 0);
    const auto osc = linkAt(terminal, AbsPos{1, 7});
    ASSERT_TRUE(osc);
    EXPECT_EQ(osc->cells, (term::SelectionRange{AbsPos{1, 6}, AbsPos{1, 8}}));
    EXPECT_NE(osc->hyperlink, 0);
}

TEST(LinkDetection, OnlySafeSchemesAndFilesOfThisMachineOpen)
{
    struct Case {
        const char* target;
        const char* opened; // nullptr: not opened
    };
    const Case cases[] = {
        {"https://a.test/x?y=1", "https://a.test/x?y=1"},
        {"http://a.test", "http://a.test"},
        {"ftp://a.test/f", "ftp://a.test/f"},
        {"mailto:me@a.test", "mailto:me@a.test"},
        {"file:///tmp/x", "file:///tmp/x"},
        {"file://localhost/tmp/x", "file:///tmp/x"},
        {"file://thishost/tmp/x", "file:///tmp/x"},
        {"file://otherhost/tmp/x", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ssh://a.test", nullptr},
        {"not a url", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::optional<QUrl> url = hosted::openableUrl(c.target, "thishost");
        if (c.opened)
            EXPECT_EQ(url ? url->toString() : QString(), QString(c.opened));
        else
            EXPECT_FALSE(url.has_value()) << url->toString().toStdString();
    }
}

} // namespace
