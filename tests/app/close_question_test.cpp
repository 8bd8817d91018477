/*
 * Checks the wording closeQuestion() produces for a closing scope and a list of busy tabs, and
 * that it produces no question when the list is empty. The cases form a table that a single loop
 * compares field by field.
 */
#include "app/close_question.h"

#include <gtest/gtest.h>

namespace {

TEST(CloseQuestionTest, NamesTheProgramOrListsTheTabs)
{
    const BusyTab vim{QStringLiteral("src (80x24)"), QStringLiteral("vim")};
    const BusyTab make{QStringLiteral("build (80x24)"), QStringLiteral("make")};
    // One busy tab is named in the text itself. Two or more become a count, with a line for each
    // in the details, in list order and without merging repeats: vim, make, vim counts as 3.
    const struct {
        ClosingScope scope;
        QList<BusyTab> busy;
        std::optional<CloseQuestion> expected;
    } cases[] = {
        {ClosingScope::Tab, {}, std::nullopt},
        {ClosingScope::Application, {}, std::nullopt},
        {ClosingScope::Tab, {vim},
            CloseQuestion{"Close this tab? vim is still running.", "", "Close"}},
        {ClosingScope::Window, {vim},
            CloseQuestion{"Close this window? vim is still running.", "", "Close"}},
        {ClosingScope::Window, {vim, make},
            CloseQuestion{"Close this window? 2 programs are still running.",
                "vim in src (80x24)\nmake in build (80x24)", "Close"}},
        {ClosingScope::Application, {make},
            CloseQuestion{"Quit Quillnest? make is still running.", "", "Quit"}},
        {ClosingScope::Application, {vim, make, vim},
            CloseQuestion{"Quit Quillnest? 3 programs are still running.",
                "vim in src (80x24)\nmake in build (80x24)\nvim in src (80x24)", "Quit"}},
    };
    for (const auto& c : cases) {
        // Scope times ten plus the number of busy tabs identifies the failing case.
        SCOPED_TRACE(static_cast<int>(c.scope) * 10 + c.busy.size());
        const std::optional<CloseQuestion> question = closeQuestion(c.scope, c.busy);
        // ASSERT stops here on a mismatch, so the loop body never reads an expectation that is
        // absent.
        ASSERT_EQ(question.has_value(), c.expected.has_value());
        if (question) {
            EXPECT_EQ(question->text, c.expected->text);
            EXPECT_EQ(question->details, c.expected->details);
            EXPECT_EQ(question->closeButton, c.expected->closeButton);
        }
    }
}

} // namespace
