#include "hosted/scrollback_search.h"

#include <gtest/gtest.h>

#include "terminal/terminal.h"

namespace {

using hosted::ScrollbackSearch;
using hosted::SearchDirection;
using hosted::SearchQuery;
using term::AbsPos;
using term::SelectionRange;

// A 10-column terminal with four rows: the history scrolls above them.
struct Searched : ::testing::Test {
    term::Terminal terminal{10, 4, 100};
    ScrollbackSearch search;
    void feed(std::string_view bytes) { terminal.feed(bytes); }
    std::vector<SelectionRange> all(const SearchQuery& query)
    {
        search.setQuery(query);
        return search.matchesTouching(
            terminal, terminal.firstRetainedLine(), terminal.screenTopLine() + terminal.rows());
    }
};

SelectionRange cells(int64_t line, int first, int64_t endLine, int end)
{
    return SelectionRange{AbsPos{line, first}, AbsPos{endLine, end}};
}

TEST_F(Searched, FindsTextAcrossTheMarginCaseAndExpressionsAsAsked)
{
    // "0123456789abc" wraps after "9"; "ABC" and "abc" differ only in case.
    feed("0123456789abc\r\nABC x\r\n");
    struct Case {
        const char* name;
        SearchQuery query;
        std::vector<SelectionRange> expected;
    };
    const Case cases[] = {
        {"ignoring case", {"abc", false, false}, {cells(1, 0, 1, 3), cells(2, 0, 2, 3)}},
        {"matching case", {"ABC", true, false}, {cells(2, 0, 2, 3)}},
        {"across the margin", {"89ab", false, false}, {cells(0, 8, 1, 2)}},
        {"text is not an expression", {"a.c", false, false}, {}},
        {"an expression", {"[0-9]{3}a", false, true}, {cells(0, 7, 1, 1)}},
        {"an invalid expression finds nothing", {"(", false, true}, {}},
        {"empty matches cover nothing", {"q*", false, true}, {}},
        {"the blank between words counts", {"c x", false, false}, {cells(2, 2, 2, 5)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(all(c.query), c.expected);
    }
    search.setQuery({"(", false, true});
    EXPECT_FALSE(search.isUsable());
}

TEST_F(Searched, StepsUpAndDownThroughTheHistoryAndStopsAtItsEnds)
{
    for (int i = 0; i < 12; ++i)
        feed(std::string("w") + char('0' + i % 3) + " w\r\n");
    search.setQuery({"w2", false, false});
    const AbsPos bottom{terminal.screenTopLine() + terminal.rows(), 0};
    // Lines 2, 5, 8 and 11 hold "w2"; some of them are in the history now.
    ASSERT_LT(terminal.firstRetainedLine() + 2, terminal.screenTopLine());
    std::vector<int64_t> up;
    for (auto match = search.find(terminal, bottom, SearchDirection::Up); match;
         match = search.find(terminal, match->start, SearchDirection::Up)) {
        up.push_back(match->start.line);
    }
    EXPECT_EQ(up, (std::vector<int64_t>{11, 8, 5, 2}));
    const auto second = search.find(terminal, AbsPos{2, 0}, SearchDirection::Down);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, cells(5, 0, 5, 2));
    EXPECT_FALSE(search.find(terminal, AbsPos{11, 0}, SearchDirection::Down));
    // Bounded above, the search goes no further up than the bound's line.
    EXPECT_EQ(search.find(terminal, AbsPos{8, 0}, SearchDirection::Up, 5)->start.line, 5);
    EXPECT_FALSE(search.find(terminal, AbsPos{8, 0}, SearchDirection::Up, 6));
}

TEST_F(Searched, AMatchCoversBothHalvesOfAWideCharacter)
{
    feed("ab\xe6\x97\xa5z\r\n"); // "ab日z": 日 takes columns 2 and 3
    EXPECT_EQ(all({"b\xe6\x97\xa5", false, false}), (std::vector{cells(0, 1, 0, 4)}));
    EXPECT_EQ(all({"\xe6\x97\xa5z", false, false}), (std::vector{cells(0, 2, 0, 5)}));
}

} // namespace
