// Characters that share one cell as a grapheme cluster, as real shells move over them: a click
// before the cluster sends as many Lefts as the shell needs to pass all of it.
#include "shell_session.h"
#include "wait_until.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct ClusterCase {
    ShellSession::Shell shell;
    const char* name;
    QString cluster;
};

void PrintTo(const ClusterCase& c, std::ostream* out) { *out << c.shell.name << " " << c.name; }

std::string screen(ShellSession& session)
{
    std::string out;
    NativeTerminalView& view = session.view();
    for (int64_t line = std::max<int64_t>(view.cursorLine() - 3, 0); line <= view.cursorLine();
         ++line) {
        const std::optional<term::LineView> row = view.lineAt(line);
        out += "\n  |" + (row ? row->text(0, row->usedLength()) : std::string());
    }
    return out + "\n  cursor column " + std::to_string(session.cursorColumn());
}

class ClusterCountingTest : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterCountingTest, AClickBeforeAClusterMovesOverAllOfIt)
{
    const ClusterCase& c = GetParam();
    ShellSession session(c.shell);
    ASSERT_TRUE(session.waitForPrompt());
    const QString input = "echo A" + c.cluster + "B";
    session.view().insertText(input);
    ASSERT_TRUE(session.waitForInput(input)) << screen(session);
    session.click(session.promptWidth() + 5, session.cursorRow()); // on the A
    session.waitForClickToAct();
    session.type("_");
    // Judged by what the shell runs: where the shell's line editor measures a cluster wider than
    // its one cell, its redraw of the line lands elsewhere on the screen.
    EXPECT_TRUE(session.runAndExpectOutput("_A" + c.cluster + "B")) << screen(session);
}

const QString kFamily = QString::fromUtf8("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80"
                                          "\x8d\xf0\x9f\x91\xa7");
const QString kFlag = QString::fromUtf8("\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa");
const QString kSkinTone = QString::fromUtf8("\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd");
const QString kHeart = QString::fromUtf8("\xe2\x9d\xa4\xef\xb8\x8f");

// readline passes each emoji of a ZWJ sequence and keeps joiners and variation selectors with
// the character before them; zsh and fish agree on flags and skin tones but step over every
// code point of a sequence with joiners.
INSTANTIATE_TEST_SUITE_P(Shells, ClusterCountingTest,
    ::testing::Values(ClusterCase{ShellSession::bash(), "family", kFamily},
        ClusterCase{ShellSession::bash(), "flag", kFlag},
        ClusterCase{ShellSession::bash(), "skin tone", kSkinTone},
        ClusterCase{ShellSession::bash(), "heart with VS16", kHeart},
        ClusterCase{ShellSession::zsh(), "flag", kFlag},
        ClusterCase{ShellSession::zsh(), "skin tone", kSkinTone},
        ClusterCase{ShellSession::fish(), "flag", kFlag},
        ClusterCase{ShellSession::fish(), "skin tone", kSkinTone}));

/// Shells that step over a combining mark as a character of its own (fish, zsh with
/// COMBINING_CHARS) or with the character it joins (bash).
class CombiningMarkTest : public ::testing::TestWithParam<ShellSession::Shell> {};

TEST_P(CombiningMarkTest, ACorrectedClickTeachesTheTabTheCountOfAMark)
{
    ShellSession session(GetParam());
    ASSERT_TRUE(session.waitForPrompt());
    const QString acute = QString::fromUtf8("e\xcc\x81");
    const QString input = "echo A" + acute + "1" + acute + "2";
    session.view().insertText(input);
    ASSERT_TRUE(session.waitForInput(input)) << screen(session);
    const int prompt = session.promptWidth();
    const int row = session.cursorRow();

    // From the end to the 1, over a mark: one more move makes up for it where the shell steps
    // over marks on their own.
    session.click(prompt + 7, row);
    ASSERT_EQ(session.cursorColumn(), prompt + 7) << screen(session);

    // To the A, over another mark: the moves alone land there, with no clock for a correction.
    const QSizeF cell = session.view().cellSize();
    QTest::mouseClick(&session.view(), Qt::LeftButton, Qt::NoModifier,
        QPointF((prompt + 5.25) * cell.width(), (row + 0.5) * cell.height()).toPoint());
    EXPECT_TRUE(waitUntil([&] { return session.cursorColumn() == prompt + 5; }, 3000))
        << screen(session);
    session.waitForClickToAct();
    session.type("_");
    ASSERT_TRUE(session.waitForInput("echo _A" + acute + "1" + acute + "2")) << screen(session);
    session.settle();

    // A selection's deletion moves to the selection's end as a click does (over "é2" here), and
    // then deletes by the line editor's own count (fish and bash take a letter with its marks).
    session.press(Qt::Key_End);
    session.drag(prompt + 8, row, prompt + 9, row);
    ASSERT_EQ(session.view().selectedText(), "1");
    session.press(Qt::Key_Backspace);
    ASSERT_TRUE(session.waitForInput("echo _A" + acute + acute + "2")) << screen(session);

    // The undo replay moves to the end over "é2" and the redo back in front of it by the
    // learned counts too.
    session.settle();
    session.press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(session.waitForInput(input.mid(0, 5) + "_" + input.mid(5))) << screen(session);
    session.settle();
    session.press(Qt::Key_Y, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(session.waitForInput("echo _A" + acute + acute + "2")) << screen(session);
    session.settle();
    session.type("X");
    ASSERT_TRUE(session.waitForInput("echo _A" + acute + "X" + acute + "2")) << screen(session);
    EXPECT_TRUE(session.runAndExpectOutput("_A" + acute + "X" + acute + "2")) << screen(session);
}

ShellSession::Shell zshCombiningMarks()
{
    ShellSession::Shell shell = ShellSession::zsh();
    shell.name = "zsh_combining";
    shell.arguments << "-o"
                    << "combiningchars";
    return shell;
}

INSTANTIATE_TEST_SUITE_P(Shells, CombiningMarkTest,
    ::testing::Values(ShellSession::bash(), zshCombiningMarks(), ShellSession::fish()),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
