// The command-line editing against real shells: every scenario drives a shell on a real
// pseudo-terminal with real key and mouse events and checks what the shell's line really holds,
// on the screen and by running it.
#include "shell_variants.h"
#include "shell_session.h"
#include "wait_until.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

#include "pty/pseudo_terminal.h"

#include <gtest/gtest.h>

namespace {

const QString kChinese = QString::fromUtf8("\u4e2d\u6587"); // 中文, two cells each
const QString kChineseThree = QString::fromUtf8("\u4e2d\u6587\u5b57"); // 中文字
constexpr int kPrompt = 2; // "$ "
constexpr Qt::KeyboardModifiers kCommand = Qt::ControlModifier | Qt::ShiftModifier;

class CommandLineEditingTest : public ::testing::TestWithParam<ShellSession::Shell> {
protected:
    void SetUp() override
    {
        session = std::make_unique<ShellSession>(GetParam());
        ASSERT_TRUE(session->waitForPrompt()) << session->cursorLineText().toStdString();
    }

    /// Types `text` and waits for the shell's echo of it.
    void typeInput(const QString& before, const QString& typed)
    {
        session->type(typed);
        ASSERT_TRUE(session->waitForInput(before + typed)) << shown();
    }

    std::string shown() const
    {
        return ("line: [" + session->cursorLineText() + "]").toStdString();
    }

    std::unique_ptr<ShellSession> session;
};

TEST_P(CommandLineEditingTest, AClickOnTheCommandLineMovesTheShellCursorThere)
{
    typeInput("", "echo hello world");
    // A monitor for a tab that is not shown must leave the click alone.
    QWidget hiddenPage;
    CommandLineEventMonitor otherTab(&session->view(), &hiddenPage);

    session->click(session->cursorColumn() - 3, session->cursorRow());
    session->type("X");
    ASSERT_TRUE(session->waitForInput("echo hello woXrld", 14)) << shown();

    session->click(session->cursorColumn() + 40, session->cursorRow());
    session->type("!");
    ASSERT_TRUE(session->waitForInput("echo hello woXrld!")) << "a click past the end goes to it";
    EXPECT_TRUE(session->runAndExpectOutput("hello woXrld!"));
}

TEST_P(CommandLineEditingTest, OnlyAPlainSingleClickOnTheCursorLineMovesTheCursor)
{
    typeInput("", "echo abcdef");
    NativeTerminalView& view = session->view();
    const int row = session->cursorRow();
    const QPoint onC = QPoint(int((kPrompt + 7.25) * view.cellSize().width()),
        int((row + 0.5) * view.cellSize().height()));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ControlModifier, onC);
    QTest::mouseClick(&view, Qt::LeftButton, Qt::AltModifier, onC);
    QTest::mouseDClick(&view, Qt::LeftButton, Qt::NoModifier, onC);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, onC);
    view.clearSelection();
    session->click(kPrompt + 7, row - 1);
    session->type("X");
    ASSERT_TRUE(session->waitForInput("echo abcdefX", 12)) << shown();

    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, onC);
    session->type("Y");
    ASSERT_TRUE(session->waitForInput("echo abYcdefX", 8)) << "Shift+click is a plain click";
}

TEST_P(CommandLineEditingTest, AClickOnAWideCharacterPutsTheCursorOnTheNearerSideOfIt)
{
    // "echo 中文字abc" after the prompt: 中 takes its cells 5 and 6, 文 7 and 8, 字 9 and 10.
    const QString line = "echo " + kChineseThree + "abc";
    const QString zh = QString::fromUtf8("\u4e2d"), wen = QString::fromUtf8("\u6587"),
                  zi = QString::fromUtf8("\u5b57");
    struct Case {
        const char* name;
        int column;
        qreal xWithinCell;
        QString expected;
        /// Moves the cursor to the start of the input first, so that the click moves it right.
        bool fromTheStart = false;
    };
    const Case cases[] = {
        {"the left half of 文, near its edge", kPrompt + 7, 0.25, zh + "Y" + wen + zi + "abc"},
        {"the left half of 文, near its middle", kPrompt + 7, 0.75, zh + "Y" + wen + zi + "abc"},
        {"the right half of 文, near its middle", kPrompt + 8, 0.25, zh + wen + "Y" + zi + "abc"},
        {"the right half of 文, near its edge", kPrompt + 8, 0.75, zh + wen + "Y" + zi + "abc"},
        {"the left half of 中, the first character", kPrompt + 5, 0.75,
            "Y" + kChineseThree + "abc"},
        {"after the wide characters", kPrompt + 11, 0.5, kChineseThree + "Yabc"},
        {"the left half of 文, from the start", kPrompt + 7, 0.75, zh + "Y" + wen + zi + "abc",
            true},
        {"the right half of 文, from the start", kPrompt + 8, 0.25, zh + wen + "Y" + zi + "abc",
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeInput("", line);
        if (c.fromTheStart) {
            session->click(kPrompt, session->cursorRow());
            ASSERT_TRUE(session->waitForInput(line, 0)) << shown();
        }
        session->click(c.column, session->cursorRow(), c.xWithinCell);
        EXPECT_FALSE(session->view().hasSelection()) << "a click selects nothing";
        session->type("Y");
        ASSERT_TRUE(session->waitForInput("echo " + c.expected)) << shown();
        ASSERT_TRUE(session->runAndExpectOutput(c.expected));
        // The next case types at the next prompt, not ahead of it.
        ASSERT_TRUE(session->waitForPrompt()) << shown();
    }
}

TEST_P(CommandLineEditingTest, AClickAfterAnEmojiLandsWhereClicked)
{
    const QString emoji = QString::fromUtf8("\U0001F600"); // two cells
    typeInput("", "echo a" + emoji + "bc");
    // "echo a" takes cells 0-5 after the prompt, the emoji 6 and 7, b 8, c 9.
    session->click(kPrompt + 9, session->cursorRow());
    session->type("X");
    ASSERT_TRUE(session->waitForInput("echo a" + emoji + "bXc")) << shown();
    session->click(kPrompt + 6, session->cursorRow(), 0.25);
    session->type("Y");
    ASSERT_TRUE(session->waitForInput("echo aY" + emoji + "bXc")) << shown();
    EXPECT_TRUE(session->runAndExpectOutput("aY" + emoji + "bXc"));
}

TEST_P(CommandLineEditingTest, SelectInputThenTypingReplacesTheWholeInput)
{
    typeInput("", "echo one");
    session->press(Qt::Key_A, kCommand);
    ASSERT_TRUE(session->view().hasSelection());
    EXPECT_EQ(session->view().selectedText(), "echo one");

    session->type("echo two");
    ASSERT_TRUE(session->waitForInput("echo two", 8)) << shown();
    EXPECT_FALSE(session->view().hasSelection());
    EXPECT_TRUE(session->runAndExpectOutput("two"));
}

TEST_P(CommandLineEditingTest, TextFromAnInputMethodReplacesASelectionToo)
{
    typeInput("", "echo one");
    session->press(Qt::Key_A, kCommand);
    ASSERT_TRUE(session->view().hasSelection());
    QInputMethodEvent commit;
    commit.setCommitString("echo " + kChinese);
    QApplication::sendEvent(&session->view(), &commit);
    ASSERT_TRUE(session->waitForInput("echo " + kChinese, 9)) << shown();
    EXPECT_TRUE(session->runAndExpectOutput(kChinese));
}

TEST_P(CommandLineEditingTest, BackspaceAndDeleteOverADraggedSelectionDeleteExactlyIt)
{
    typeInput("", "echo hello big world");
    session->drag(kPrompt + 5, session->cursorRow(), kPrompt + 11, session->cursorRow());
    ASSERT_EQ(session->view().selectedText(), "hello ");
    session->press(Qt::Key_Backspace);
    ASSERT_TRUE(session->waitForInput("echo big world", 5)) << shown();

    session->drag(kPrompt + 5, session->cursorRow(), kPrompt + 8, session->cursorRow());
    ASSERT_EQ(session->view().selectedText(), "big");
    session->press(Qt::Key_Delete);
    ASSERT_TRUE(session->waitForInput("echo  world", 5)) << shown();
    EXPECT_TRUE(session->runAndExpectOutput("world"));
}

TEST_P(CommandLineEditingTest, DeletingASelectionOfWideCharactersDeletesThoseCharacters)
{
    typeInput("", "echo " + kChineseThree + "ab");
    // 中 takes the cells 7 and 8, 文 9 and 10, 字 11 and 12.
    session->drag(kPrompt + 7, session->cursorRow(), kPrompt + 11, session->cursorRow());
    ASSERT_EQ(session->view().selectedText(), QString::fromUtf8("\u6587\u5b57"));
    session->press(Qt::Key_Backspace);
    ASSERT_TRUE(session->waitForInput("echo " + QString::fromUtf8("\u4e2d") + "ab")) << shown();
    EXPECT_TRUE(session->runAndExpectOutput(QString::fromUtf8("\u4e2dab")));
}

TEST_P(CommandLineEditingTest, CutThenPasteBackRestoresTheLine)
{
    typeInput("", "echo abc def");
    session->drag(kPrompt + 5, session->cursorRow(), kPrompt + 9, session->cursorRow());
    session->view().cut();
    ASSERT_TRUE(session->waitForInput("echo def", 5)) << shown();
    EXPECT_EQ(QApplication::clipboard()->text(), "abc ");

    session->view().paste();
    session->waitForClickToAct(); // the cut settles first, as a step of its own
    ASSERT_TRUE(session->waitForInput("echo abc def", 9)) << shown();
    EXPECT_TRUE(session->runAndExpectOutput("abc def"));
}

/// A session whose earlier output holds the word "wordone" in the row above the prompt.
class OutputSelectionTest : public CommandLineEditingTest {
protected:
    void SetUp() override
    {
        CommandLineEditingTest::SetUp();
        typeInput("", "echo wordone");
        ASSERT_TRUE(session->runAndExpectOutput("wordone"));
        ASSERT_TRUE(session->waitForInput("", 0));
    }
    /// Double-clicks the word of output, which selects it.
    void selectOutputWord()
    {
        session->doubleClick(3, session->cursorRow() - 1);
        ASSERT_EQ(session->view().selectedText(), "wordone");
    }
};

TEST_P(OutputSelectionTest, AWordCopiedFromOutputIsPastedAtTheCursor)
{
    typeInput("", "echo abc ");
    selectOutputWord();
    session->press(Qt::Key_C, kCommand);
    EXPECT_EQ(QApplication::clipboard()->text(), "wordone");
    session->press(Qt::Key_V, kCommand);
    ASSERT_TRUE(session->waitForInput("echo abc wordone", 16)) << shown();
    if (!session->view().hasSelection()) {
        selectOutputWord();
    }
    session->press(Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_TRUE(session->waitForInput("echo abc wordonewordone", 23)) << shown();

    // A selection of the input is still pasted over.
    session->drag(kPrompt + 5, session->cursorRow(), kPrompt + 8, session->cursorRow());
    ASSERT_EQ(session->view().selectedText(), "abc");
    session->press(Qt::Key_V, kCommand);
    ASSERT_TRUE(session->waitForInput("echo wordone wordonewordone", 12)) << shown();
    EXPECT_TRUE(session->runAndExpectOutput("wordone wordonewordone"));
}

TEST_P(OutputSelectionTest, WithOutputSelectedCutOnlyCopiesAndKeysGoInAtTheCursor)
{
    typeInput("", "echo abc");
    selectOutputWord();
    session->press(Qt::Key_X, kCommand);
    EXPECT_EQ(QApplication::clipboard()->text(), "wordone");
    if (!session->view().hasSelection()) {
        selectOutputWord();
    }
    session->type("de");
    ASSERT_TRUE(session->waitForInput("echo abcde", 10)) << shown();
    if (!session->view().hasSelection()) {
        selectOutputWord();
    }
    session->press(Qt::Key_Backspace);
    ASSERT_TRUE(session->waitForInput("echo abcd", 9)) << "Backspace goes on to the shell";
    EXPECT_TRUE(session->runAndExpectOutput("abcd"));
}

TEST_P(CommandLineEditingTest, UndoAndRedoABurstOfTypingAndADeletion)
{
    NativeTerminalView& view = session->view();
    typeInput("", "echo ab");
    session->settle();
    typeInput("echo ab", "cdef");
    session->settle();
    ASSERT_EQ(view.undoStack().size(), 2u) << "one entry per burst";
    session->press(Qt::Key_Backspace);
    session->press(Qt::Key_Backspace);
    ASSERT_TRUE(session->waitForInput("echo abcd")) << shown();
    session->settle();
    ASSERT_EQ(view.undoStack().size(), 3u);

    // Each press reaches the monitor and the menu shortcut; it must undo exactly one edit.
    session->press(Qt::Key_Z, kCommand);
    ASSERT_TRUE(session->waitForInput("echo abcdef")) << shown();
    session->settle();
    session->press(Qt::Key_Z, kCommand);
    ASSERT_TRUE(session->waitForInput("echo ab")) << shown();
    session->settle();
    EXPECT_EQ(view.undoStack().size(), 1u);
    EXPECT_EQ(view.redoStack().size(), 2u);

    session->press(Qt::Key_Y, kCommand);
    ASSERT_TRUE(session->waitForInput("echo abcdef", 11)) << shown();
    session->settle();
    session->press(Qt::Key_Y, kCommand);
    ASSERT_TRUE(session->waitForInput("echo abcd", 9)) << shown();
    session->settle();
    session->press(Qt::Key_Z, kCommand);
    ASSERT_TRUE(session->waitForInput("echo abcdef", 11)) << shown();
    session->settle();
    session->type("!");
    ASSERT_TRUE(session->waitForInput("echo abcdef!")) << shown();
    session->settle();
    EXPECT_TRUE(view.redoStack().empty()) << "a new edit ends the redo history";

    const int64_t endOfLine = view.currentCursorAbsoluteIndex();
    EXPECT_TRUE(session->runAndExpectOutput("abcdef!"));
    // Once the shell shows its next prompt, the line has ended for good.
    ASSERT_TRUE(session->waitForPrompt()) << shown();
    EXPECT_TRUE(view.undoStack().empty()) << "the line break ends the input's history";
    // and the input: none is known until the next prompt (whose start the shell may mark).
    const std::optional<int64_t> start = view.currentInputStartAbsoluteIndex();
    EXPECT_TRUE(!start || *start > endOfLine);
}

TEST_P(CommandLineEditingTest, UndoBringsBackDeletedWideCharacters)
{
    typeInput("", "echo " + kChineseThree);
    session->settle();
    session->press(Qt::Key_Backspace);
    session->press(Qt::Key_Backspace);
    ASSERT_TRUE(session->waitForInput("echo " + QString::fromUtf8("\u4e2d"))) << shown();
    session->settle();

    session->press(Qt::Key_Z, kCommand);
    ASSERT_TRUE(session->waitForInput("echo " + kChineseThree, 11)) << shown();
    session->settle();
    session->press(Qt::Key_Z, kCommand);
    ASSERT_TRUE(session->waitForInput("", 0)) << "the first edit undone leaves the prompt alone";
    session->settle();
    session->press(Qt::Key_Y, kCommand);
    ASSERT_TRUE(session->waitForInput("echo " + kChineseThree, 11)) << shown();
    EXPECT_TRUE(session->runAndExpectOutput(kChineseThree));
}

TEST_P(CommandLineEditingTest, TheIBeamShowsOverTheInputOnly)
{
    typeInput("", "echo abc");
    NativeTerminalView& view = session->view();
    const auto pointerOver = [&](int row) {
        const QPointF point(
            (kPrompt + 2.5) * view.cellSize().width(), (row + 0.5) * view.cellSize().height());
        QHoverEvent hover(QEvent::HoverMove, point, view.mapToGlobal(point), point);
        QApplication::sendEvent(&view, &hover);
        return view.cursor().shape();
    };
    EXPECT_EQ(pointerOver(session->cursorRow()), Qt::IBeamCursor);
    EXPECT_EQ(pointerOver(session->cursorRow() + 2), Qt::ArrowCursor) << "below the input";

    session->type("; sleep 5");
    ASSERT_TRUE(session->waitForInput("echo abc; sleep 5")) << shown();
    session->press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [&] { return pty::isCanonicalInputMode(view.childFileDescriptor()).value_or(false); },
        10000));
    EXPECT_EQ(pointerOver(session->cursorRow()), Qt::ArrowCursor) << "while a command runs";

    // A full-screen program's own shape (OSC 22) shows while it runs, and ends with it.
    view.feedText("\x1b[?1049h\x1b]22;hand2\x1b\\");
    EXPECT_EQ(pointerOver(0), Qt::PointingHandCursor);
    view.feedText("\x1b[?1049l");
    EXPECT_EQ(pointerOver(session->cursorRow()), Qt::ArrowCursor);
}

TEST_P(CommandLineEditingTest, NoEditingKeystrokesReachAFullScreenProgram)
{
    // cat -v shows every byte it receives, so a stray move or DEL would be seen.
    session->type("printf '\\033[?1049h'; cat -v");
    session->press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return session->view().isAlternateScreenActive(); }, 10000));
    session->type("ab");
    session->click(0, session->cursorRow());
    session->drag(0, session->cursorRow(), 2, session->cursorRow());
    session->press(Qt::Key_Backspace);
    session->type("c");
    session->press(Qt::Key_Return);
    // The terminal echoes the line as typed and cat then prints it: both read "ac" exactly.
    const auto lineAbove = [&](int above) {
        const std::optional<term::LineView> line =
            session->view().lineAt(session->view().cursorLine() - above);
        return line ? QString::fromStdString(line->text(0, line->usedLength())) : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return lineAbove(2) == "ac" && lineAbove(1) == "ac"; }, 10000))
        << lineAbove(2).toStdString() << " / " << lineAbove(1).toStdString();
}

const auto kShells =
    ::testing::Values(ShellSession::zsh(), ShellSession::bash(), ShellSession::fish());
const auto kShellName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Shells, CommandLineEditingTest, kShells, kShellName);
INSTANTIATE_TEST_SUITE_P(Shells, OutputSelectionTest, kShells, kShellName);
const auto kIntegratedShells = ::testing::Values(withShellIntegration(ShellSession::zsh()),
    withShellIntegration(ShellSession::bash()), withShellIntegration(ShellSession::fish()));
INSTANTIATE_TEST_SUITE_P(WithIntegration, CommandLineEditingTest, kIntegratedShells, kShellName);
INSTANTIATE_TEST_SUITE_P(WithIntegration, OutputSelectionTest, kIntegratedShells, kShellName);
const auto kViShells = ::testing::Values(
    inViMode(ShellSession::zsh()), inViMode(ShellSession::bash()), inViMode(ShellSession::fish()));
INSTANTIATE_TEST_SUITE_P(ViMode, CommandLineEditingTest, kViShells, kShellName);

} // namespace
