#include "editing/click_landing.h"

#include "terminal/terminal.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* text;
    std::optional<CharacterClass> sole;
    int64_t units;
    bool drawnAsMeasured;
};

TEST(ClickLandingTest, OneClassAloneExplainsAMissWhereTheScreenShowsTheShellsPlace)
{
    const Case cases[] = {
        {"plain", "echo ab", std::nullopt, 0, true},
        {"a combining mark", "a e\u0301b", CharacterClass::Combining, 1, true},
        {"two marks on one letter", "e\u0301\u0308 e\u0301", CharacterClass::Combining, 3, true},
        {"wide", "a\u4e2d\u6587", CharacterClass::Wide, 2, true},
        {"wide and a mark", "\u4e2de\u0301", std::nullopt, 0, true},
        {"a ZWJ family", "a\U0001F468\u200D\U0001F469\u200D\U0001F467", CharacterClass::Emoji, 2,
            false},
        {"a flag", "a\U0001F1E9\U0001F1EA", std::nullopt, 0, true},
        {"a heart with VS16", "\u2764\uFE0F", CharacterClass::Emoji, 1, false},
        {"blanks that may be a tab", "e\u0301  b", std::nullopt, 0, true},
        {"a control in caret notation", "e\u0301^Cb", std::nullopt, 0, true},
        {"a mark shown as its code", "e\u0301e<0301>", std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        term::Terminal terminal{40, 3, 10};
        terminal.feed(c.text);
        const term::AbsPos end = terminal.cursorPosition();
        const TerminalReadout readout{terminal.columns(), terminal.rows(), end,
            terminal.screenTopLine(), [&](int64_t line) { return terminal.line(line); }};
        const term::AbsPos start{end.line, 0};
        const std::optional<CountedClass> sole = soleCountedClass(readout, end, start);
        EXPECT_EQ(sole.has_value(), c.sole.has_value());
        if (sole && c.sole) {
            EXPECT_EQ(sole->kind, *c.sole);
            EXPECT_EQ(sole->units, c.units);
        }
        EXPECT_EQ(drawsAsMeasured(readout, start, end), c.drawnAsMeasured);
    }
}

TEST(ClickLandingTest, LearnedStepsStayWithinTheirBounds)
{
    LearnedCharacterSteps learned;
    learned.learn(CharacterClass::Combining, 1);
    EXPECT_EQ(learned.extraSteps(CellCharacters{CharacterClass::Combining, 2, true}), 2);
    EXPECT_EQ(learned.extraPerUnit(CharacterClass::Wide), 0) << "per class";
    learned.learn(CharacterClass::Combining, -3);
    EXPECT_EQ(learned.extraPerUnit(CharacterClass::Combining), 0) << "never below the default";
    learned.learn(CharacterClass::Emoji, 100);
    EXPECT_EQ(learned.extraPerUnit(CharacterClass::Emoji), LearnedCharacterSteps::kMaxExtraPerUnit);
}

} // namespace
