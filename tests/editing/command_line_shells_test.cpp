// The command line as people really use it, in real shells with their everyday prompts: input
// that wraps, completion listings, history recall, the shells' own editing keys, right prompts,
// suggestions and programs that read a line without a line editor. Each scenario is judged by
// what the shell runs.
#include "shell_variants.h"
#include "shell_session.h"
#include "wait_until.h"

#include "pty/pseudo_terminal.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr Qt::KeyboardModifiers kCommand = Qt::ControlModifier | Qt::ShiftModifier;

class RealCommandLineTest : public ::testing::TestWithParam<ShellSession::Shell> {
protected:
    void SetUp() override
    {
        session = std::make_unique<ShellSession>(GetParam());
        ASSERT_TRUE(session->waitForPrompt()) << shown();
    }

    /// Types `typed` and waits for the shell's echo of the whole input `input`.
    void typeAndWait(const QString& typed, const QString& input)
    {
        session->type(typed);
        ASSERT_TRUE(waitForInput(input)) << shown();
    }
    /// Waits until the input the view reads is `input`.
    bool waitForInput(const QString& input)
    {
        return waitUntil(
            [&] {
                const std::optional<InputSnapshot> snapshot =
                    session->view().captureInputSnapshot();
                return snapshot && snapshot->text.trimmed() == input;
            },
            10000);
    }
    /// Waits until the shell shows the cursor `offset` characters into the input.
    bool waitForCursorAt(int64_t offset)
    {
        return waitUntil(
            [&] {
                const std::optional<InputSnapshot> snapshot =
                    session->view().captureInputSnapshot();
                return snapshot && snapshot->cursorCharacterOffset == offset;
            },
            10000);
    }
    /// The text of a line of the terminal, empty where there is none.
    QString lineText(int64_t line) const
    {
        const std::optional<term::LineView> row = session->view().lineAt(line);
        return row ? QString::fromStdString(row->text(0, row->usedLength())) : QString();
    }
    /// The line above the last one, at or above the cursor, that reads `text`.
    QString lineAboveTheLast(const QString& text) const
    {
        int64_t line = session->view().cursorLine();
        while (line > 0 && lineText(line) != text) {
            --line;
        }
        return lineText(line - 1);
    }
    /// Runs the command line and expects `output` on a line of its own after it.
    bool runAndExpect(const QString& output)
    {
        NativeTerminalView& view = session->view();
        const int64_t from = view.cursorLine();
        session->press(Qt::Key_Return);
        return waitUntil(
            [&] {
                for (int64_t line = from + 1; line <= view.cursorLine(); ++line) {
                    if (lineText(line) == output) {
                        return true;
                    }
                }
                return false;
            },
            10000);
    }
    /// Runs a command and waits for the next prompt.
    void runCommand(const QString& command, const QString& output)
    {
        session->type(command);
        ASSERT_TRUE(runAndExpect(output)) << shown();
        ASSERT_TRUE(session->waitForPrompt()) << shown();
    }
    std::string shown() const
    {
        const NativeTerminalView& view = session->view();
        const std::optional<InputSnapshot> snapshot = view.captureInputSnapshot();
        QString screen;
        for (int64_t line = std::max<int64_t>(view.cursorLine() - 8, 0);
             line <= view.cursorLine() + 2; ++line) {
            screen += "\n  |" + lineText(line);
        }
        return ("input: [" + (snapshot ? snapshot->text : QString("-")) + "] cursor column " +
            QString::number(session->cursorColumn()) + screen)
            .toStdString();
    }
    void selectInputAndTypeOver(const QString& command)
    {
        session->press(Qt::Key_A, kCommand);
        ASSERT_TRUE(session->view().hasSelection()) << shown();
        session->type(command);
        ASSERT_TRUE(waitForInput(command)) << shown();
    }
    void undo() { session->press(Qt::Key_Z, kCommand); }

    std::unique_ptr<ShellSession> session;
};

/// Long enough to wrap onto a second row in a terminal about 75 columns wide.
QString longWords()
{
    QStringList words;
    for (int i = 0; i < 20; ++i) {
        words << QString("w%1").arg(i, 2, 10, QChar('0'));
    }
    return words.join(' ');
}

TEST_P(RealCommandLineTest, AWrappedInputIsOneInputOnEveryRow)
{
    const QString line = "echo " + longWords();
    typeAndWait(line, line);
    NativeTerminalView& view = session->view();
    ASSERT_GT(view.cursorLine(), *view.currentInputStartAbsoluteIndex() / view.columns())
        << "the input wraps";

    // A click on the first row, just before "w01".
    session->click(session->promptWidth() + 9, session->cursorRow() - 1);
    typeAndWait("X", "echo w00 Xw01" + line.mid(12));
    session->settle();

    selectInputAndTypeOver("echo replaced");
    ASSERT_TRUE(runAndExpect("replaced")) << shown();
}

TEST_P(RealCommandLineTest, SelectInputRightAfterTypingTakesTheWholeLine)
{
    // No wait for the echo between the keys: the selection and the typing over it must wait.
    session->type("echo typed");
    QTest::keyClick(&session->view(), Qt::Key_A, kCommand);
    session->type("echo replaced");
    session->waitForClickToAct();
    ASSERT_TRUE(waitForInput("echo replaced")) << shown();
    ASSERT_TRUE(runAndExpect("replaced")) << shown();
}

TEST_P(RealCommandLineTest, ACompletionListingAndARecallAreInput)
{
    for (const char* file : {"one-alpha", "one-beta"}) {
        QFile(session->workingDirectory() + "/" + file).open(QIODevice::WriteOnly);
    }
    session->type("ls one-");
    ASSERT_TRUE(waitForInput("ls one-")) << shown();
    session->press(Qt::Key_Tab);
    session->press(Qt::Key_Tab);
    processEventsFor(300);
    session->type("a");
    session->waitForClickToAct();
    ASSERT_TRUE(waitUntil([&] { return session->cursorLineText().contains("one-a"); }, 10000))
        << shown();
    processEventsFor(200); // what the shell makes of the key after a listing varies
    session->settle();
    selectInputAndTypeOver("echo replaced");
    ASSERT_TRUE(runAndExpect("replaced")) << shown();
    ASSERT_TRUE(session->waitForPrompt()) << shown();

    runCommand("echo recalled", "recalled");
    session->press(Qt::Key_Up);
    ASSERT_TRUE(waitForInput("echo recalled")) << shown();
    session->settle();
    typeAndWait(" more", "echo recalled more");
    session->settle();
    selectInputAndTypeOver("echo replaced again");
    ASSERT_TRUE(runAndExpect("replaced again")) << shown();
}

TEST_P(RealCommandLineTest, SelectInputTakesTheWholeInputWithTheCursorInside)
{
    typeAndWait("echo abc def", "echo abc def");
    for (int i = 0; i < 3; ++i) {
        session->press(Qt::Key_Left);
    }
    ASSERT_TRUE(
        waitUntil([&] { return session->cursorColumn() == session->promptWidth() + 9; }, 10000))
        << shown();
    selectInputAndTypeOver("echo new");
    ASSERT_TRUE(runAndExpect("new")) << shown();
}

TEST_P(RealCommandLineTest, TheShellsOwnEditingKeysAndARecallAreUndoneLikeTyping)
{
    typeAndWait("echo one two three", "echo one two three");
    session->settle();
    session->press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitForInput("echo one two")) << shown();
    session->settle();
    session->press(Qt::Key_U, Qt::ControlModifier);
    ASSERT_TRUE(waitForInput("")) << shown();
    session->settle();

    undo();
    ASSERT_TRUE(waitForInput("echo one two")) << shown();
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("echo one two three")) << shown();
    session->settle();

    // Home between two edits makes no step of its own and breaks none.
    session->press(Qt::Key_Home);
    processEventsFor(50);
    session->settle();
    session->press(Qt::Key_End);
    typeAndWait("!", "echo one two three!");
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("echo one two three")) << shown();
    session->settle();
    ASSERT_TRUE(runAndExpect("one two three")) << shown();
    ASSERT_TRUE(session->waitForPrompt()) << shown();

    session->press(Qt::Key_Up);
    ASSERT_TRUE(waitForInput("echo one two three")) << shown();
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("")) << "the recall is undone: " << shown();
    session->settle();
    typeAndWait("echo fresh", "echo fresh");
    ASSERT_TRUE(runAndExpect("fresh")) << shown();
}

/// Blanks the input begins with, left by a shell's editing key or typed, with the cursor in front
/// of them: they are input, not the gap before a right prompt.
TEST_P(RealCommandLineTest, BlanksAtTheStartOfTheInputAreInput)
{
    session->view().setAltSendsEscape(true);
    struct Case {
        const char* name;
        QString typed;
        /// Sent with the cursor at the input start; shows `edited`.
        std::function<void()> edit;
        QString edited;
        QString ran;
        /// The shells (by the start of their name) where this is not a case.
        QStringList notIn = {};
    };
    const Case cases[] = {
        {"Alt+D at the input start", "echo one two three",
            [&] { session->press(Qt::Key_D, Qt::AltModifier); }, "one two three", "one two three"},
        // zsh -f binds no Delete key.
        {"Delete at the input start, one press at a time", "echo one",
            [&] {
                for (int press = 0; press < 5; ++press) {
                    session->press(Qt::Key_Delete);
                    processEventsFor(20);
                }
            },
            "one", "one", {"zsh"}},
        {"typed blanks, select-input from the start", "   echo x",
            [&] { selectInputAndTypeOver("echo y"); }, "echo y", "x"},
    };
    for (const Case& c : cases) {
        if (std::ranges::any_of(c.notIn,
                [](const QString& shell) { return QString(GetParam().name).startsWith(shell); })) {
            continue;
        }
        SCOPED_TRACE(c.name);
        typeAndWait(c.typed, c.typed.trimmed());
        processEventsFor(50);
        session->settle();
        session->press(Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(waitForCursorAt(0)) << shown();
        processEventsFor(50);
        session->settle();
        c.edit();
        ASSERT_TRUE(waitForInput(c.edited)) << shown();
        processEventsFor(50);
        session->settle();
        undo();
        ASSERT_TRUE(waitForInput(c.typed.trimmed())) << shown();
        session->settle();
        ASSERT_TRUE(runAndExpect(c.ran)) << shown();
        ASSERT_TRUE(session->waitForPrompt()) << shown();
    }
}

/// An edit made by a key of another kind right after typing, with no pause between them, as a
/// fast typist makes it: what the shell shows then, and after each undo.
struct KeyRightAfterTyping {
    const char* name;
    /// Edits made, each settled, before the keys.
    std::function<void(ShellSession&)> before;
    std::function<void(ShellSession&)> keys;
    QString shown;
    QStringList afterEachUndo;
    QString ran;
    /// The shells (by the start of their name) that have no such key.
    const char* notIn = "";
};

TEST_P(RealCommandLineTest, AKeyOfAnotherKindRightAfterTypingIsAStepOfItsOwn)
{
    QFile(session->workingDirectory() + "/one-alpha").open(QIODevice::WriteOnly);
    session->view().setAltSendsEscape(true);
    QApplication::clipboard()->setText(" pasted");
    runCommand("echo recalled", "recalled");
    const auto type = [](const QString& text) {
        return [text](ShellSession& shell) { shell.type(text); };
    };
    const auto typeThen = [](const QString& text, std::vector<QKeyCombination> keys) {
        return [text, keys](ShellSession& shell) {
            shell.type(text);
            for (const QKeyCombination key : keys) {
                QTest::keyClick(&shell.view(), key.key(), key.keyboardModifiers());
            }
        };
    };
    const auto settled = [this](std::function<void(ShellSession&)> edit, QString shows) {
        return [this, edit, shows](ShellSession& shell) {
            edit(shell);
            ASSERT_TRUE(waitForInput(shows.trimmed())) << shown();
            processEventsFor(50);
            shell.settle();
        };
    };
    const auto nothing = [](ShellSession&) {};
    const KeyRightAfterTyping cases[] = {
        // The last command run is the one recalled. fish searches its history for the typed text
        // instead, and finds nothing here but the line its suggestion shows already.
        {"Up", nothing, typeThen("echo rec", {Qt::Key_Up}), "echo recalled", {"echo rec"}, "rec",
            "fish"},
        {"Ctrl+W", nothing, typeThen("echo one two three", {Qt::CTRL | Qt::Key_W}), "echo one two",
            {"echo one two three"}, "one two three"},
        {"Ctrl+U", nothing, typeThen("echo one two", {Qt::CTRL | Qt::Key_U}), "", {"echo one two"},
            "one two"},
        {"Ctrl+K", nothing, typeThen("echo one twoX", {Qt::Key_Left, Qt::CTRL | Qt::Key_K}),
            "echo one two", {"echo one twoX"}, "one twoX"},
        {"Alt+D", nothing, typeThen("echo alt dee", {Qt::ALT | Qt::Key_B, Qt::ALT | Qt::Key_D}),
            "echo alt", {"echo alt dee"}, "alt dee"},
        {"Ctrl+Y",
            [&](ShellSession& shell) {
                settled(type("echo two"), "echo two")(shell);
                settled(typeThen("", {Qt::CTRL | Qt::Key_W}), "echo ")(shell);
            },
            typeThen("one ", {Qt::CTRL | Qt::Key_Y}), "echo one two", {"echo one"}, "one"},
        {"Tab", nothing, typeThen("echo one-al", {Qt::Key_Tab}), "echo one-alpha", {"echo one-al"},
            "one-al"},
        {"undo", settled(type("echo uno"), "echo uno"), typeThen(" dos", {kCommand | Qt::Key_Z}),
            "echo uno", {}, "uno"},
        {"select-input and typing over", nothing,
            [](ShellSession& shell) {
                shell.type("echo typed");
                QTest::keyClick(&shell.view(), Qt::Key_A, kCommand);
                shell.type("echo over");
            },
            "echo over", {"echo typed"}, "typed"},
        {"paste", nothing, typeThen("echo a", {kCommand | Qt::Key_V}), "echo a pasted", {"echo a"},
            "a"},
        {"typing after Ctrl+W", settled(type("echo one two three"), "echo one two three"),
            [](ShellSession& shell) {
                QTest::keyClick(&shell.view(), Qt::Key_W, Qt::ControlModifier);
                shell.type("four");
            },
            "echo one two four", {"echo one two", "echo one two three"}, "one two three"},
        {"an input method's text after Ctrl+W",
            settled(type("echo one two three"), "echo one two three"),
            [](ShellSession& shell) {
                QTest::keyClick(&shell.view(), Qt::Key_W, Qt::ControlModifier);
                QInputMethodEvent commit;
                commit.setCommitString("four");
                QApplication::sendEvent(&shell.view(), &commit);
            },
            "echo one two four", {"echo one two", "echo one two three"}, "one two three"},
    };
    for (const KeyRightAfterTyping& c : cases) {
        if (*c.notIn && QString(GetParam().name).startsWith(c.notIn)) {
            continue;
        }
        SCOPED_TRACE(c.name);
        c.before(*session);
        c.keys(*session);
        session->waitForClickToAct();
        ASSERT_TRUE(waitForInput(c.shown)) << shown();
        processEventsFor(50);
        session->settle();
        for (const QString& input : c.afterEachUndo) {
            undo();
            ASSERT_TRUE(waitForInput(input)) << shown();
            session->settle();
        }
        ASSERT_TRUE(runAndExpect(c.ran)) << shown();
        ASSERT_TRUE(session->waitForPrompt()) << shown();
    }
}

TEST_P(RealCommandLineTest, APasteIsInputAndIsUndoneAsOneStep)
{
    const QString pasted = "echo " + longWords().left(50);
    QApplication::clipboard()->setText(pasted);
    session->press(Qt::Key_V, kCommand);
    ASSERT_TRUE(waitForInput(pasted)) << shown();
    session->settle();
    typeAndWait(" tail", pasted + " tail");
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput(pasted)) << shown();
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("")) << shown();
    session->settle();
    session->press(Qt::Key_Y, kCommand);
    ASSERT_TRUE(waitForInput(pasted)) << shown();
    session->settle();
    selectInputAndTypeOver("echo over");
    ASSERT_TRUE(runAndExpect("over")) << shown();
}

TEST_P(RealCommandLineTest, AHeldUndoKeyUndoesOneStepPerPress)
{
    QString input;
    for (const char* word : {"echo", " a", " b", " c"}) {
        input += word;
        typeAndWait(word, input);
        session->settle();
    }
    // Presses as auto-repeat sends them, well inside the replay guard of each other.
    for (int press = 0; press < 2; ++press) {
        QTest::keyPress(&session->view(), Qt::Key_Z, kCommand);
        processEventsFor(10);
    }
    // The first press's replay is echoed in full before the guard ends, as it is within the
    // guard when the shell is quick; the second press waits for that end.
    ASSERT_TRUE(waitForInput("echo a b") && waitForCursorAt(8)) << shown();
    session->settle();
    ASSERT_TRUE(waitForInput("echo a")) << shown();
    ASSERT_TRUE(runAndExpect("a")) << shown();
}

TEST_P(RealCommandLineTest, AContinuationLineAfterAnOpenQuoteIsEditedWhereClicked)
{
    typeAndWait("echo \"one", "echo \"one");
    const int firstRow = session->cursorRow();
    session->press(Qt::Key_Return);
    // The shell asks for the rest of the quoted text on a row of its own.
    ASSERT_TRUE(waitUntil([&] { return session->cursorRow() > firstRow; }, 10000)) << shown();
    session->type("two\"");
    const auto rowShows = [&](const QString& text) {
        return waitUntil([&] { return session->cursorLineText().contains(text); }, 10000);
    };
    ASSERT_TRUE(rowShows("two\"")) << shown();
    session->settle();

    session->click(int(session->cursorLineText().indexOf("two\"")) + 1, session->cursorRow());
    session->type("X");
    ASSERT_TRUE(rowShows("tXwo\"")) << shown();
    session->settle();
    undo();
    ASSERT_TRUE(rowShows("two\"")) << shown();
    ASSERT_FALSE(session->cursorLineText().contains("X")) << shown();
    session->settle();
    ASSERT_TRUE(runAndExpect("two")) << shown();
    EXPECT_EQ(lineAboveTheLast("two"), "one") << "the first line ran as typed";
}

TEST_P(RealCommandLineTest, RapidKeysAndClicksLandWhereTheUserAimed)
{
    // Nothing waits for the shell: each click comes while the keys before it are unanswered.
    const int row = session->cursorRow();
    session->type("echo abcdef");
    session->click(session->promptWidth() + 7, row); // before the c
    session->type("X");
    session->click(session->promptWidth() + 5, row); // before the a
    session->type("Y");
    ASSERT_TRUE(waitForInput("echo YabXcdef")) << shown();
    ASSERT_TRUE(runAndExpect("YabXcdef")) << shown();
}

TEST_P(RealCommandLineTest, ClicksWhileAProgramReadsALineSendNothing)
{
    session->type("head -n 1 | od -c | head -n 1");
    session->press(Qt::Key_Return);
    NativeTerminalView& view = session->view();
    ASSERT_TRUE(waitUntil(
        [&] { return pty::isCanonicalInputMode(view.childFileDescriptor()).value_or(false); },
        10000));
    processEventsFor(50);
    session->type("ab");
    processEventsFor(50);
    for (int column : {0, 1, 10}) {
        session->click(column, session->cursorRow());
    }
    session->type("c");
    session->press(Qt::Key_Return);
    // The bytes the program read, as od shows them: only the typed ones.
    EXPECT_TRUE(waitUntil(
        [&] {
            for (int64_t line = view.cursorLine() - 3; line < view.cursorLine(); ++line) {
                const std::optional<term::LineView> row = view.lineAt(line);
                if (row &&
                    QString::fromStdString(row->text(0, row->usedLength())).simplified() ==
                        "0000000 a b c \\n") {
                    return true;
                }
            }
            return false;
        },
        10000))
        << shown();
}

TEST_P(RealCommandLineTest, TheRightPromptIsNeverInput)
{
    if (GetParam().rightPrompt.isEmpty()) {
        GTEST_SKIP() << "no right prompt";
    }
    typeAndWait("echo first", "echo first");
    session->settle();
    typeAndWait(" second", "echo first second");
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("echo first")) << shown();
    session->settle();
    session->press(Qt::Key_Y, kCommand);
    ASSERT_TRUE(waitForInput("echo first second")) << shown();
    session->settle();

    // A drag from "second" to far right, over the right prompt.
    const int row = session->cursorRow();
    session->drag(session->promptWidth() + 11, row, session->view().columns() - 1, row);
    ASSERT_EQ(session->view().selectedText().value_or("").trimmed().left(6), "second");
    session->press(Qt::Key_Backspace);
    ASSERT_TRUE(waitForInput("echo first")) << shown();
    session->settle();
    session->click(session->view().columns() - 3, row);
    typeAndWait("!", "echo first !");
    ASSERT_TRUE(runAndExpect("first !")) << shown();
}

TEST_P(RealCommandLineTest, AClickLandsWhereTheShellCountsOtherwise)
{
    if (QString(GetParam().name).startsWith("fish")) {
        GTEST_SKIP() << "fish has no quoted insert on Ctrl+V";
    }
    // A literal tab: the shell shows it as blanks up to the next tab stop, but counts it as one
    // character, so the first moves of a click over it miss and one more move makes up for it.
    typeAndWait("echo a", "echo a");
    session->press(Qt::Key_V, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, &session->view(), Qt::Key_Tab, "\t", Qt::NoModifier);
    session->type("b");
    session->waitForClickToAct(); // each kind of edit waits for the one before to settle
    ASSERT_TRUE(waitUntil(
        [&] {
            return session->withoutRightPrompt(session->cursorLineText()).trimmed().endsWith("b");
        },
        10000))
        << shown();
    processEventsFor(100);
    session->click(session->promptWidth() + 5, session->cursorRow()); // on the "a"
    session->type("X");
    ASSERT_TRUE(runAndExpect("Xa b")) << shown();
}

TEST_P(RealCommandLineTest, UndoOnAContinuationLineUndoesOnlyItsOwnEdits)
{
    typeAndWait("echo \"abc", "echo \"abc");
    session->press(Qt::Key_Return); // the quote is open: the shell asks for more
    processEventsFor(200);
    session->settlePrompt();
    session->type("ghi");
    processEventsFor(100);
    session->settle();
    session->type("jkl");
    processEventsFor(100);
    session->settle();
    undo();
    processEventsFor(200);
    session->settle();
    session->type("\"");
    ASSERT_TRUE(runAndExpect("ghi")) << shown();
    NativeTerminalView& view = session->view();
    bool firstLineKept = false;
    for (int64_t line = view.cursorLine() - 4; line < view.cursorLine(); ++line) {
        const std::optional<term::LineView> row = view.lineAt(line);
        const std::optional<term::LineView> next = view.lineAt(line + 1);
        firstLineKept = firstLineKept ||
            (row && next && row->text(0, row->usedLength()) == "abc" &&
                next->text(0, next->usedLength()) == "ghi");
    }
    EXPECT_TRUE(firstLineKept) << "the output is abc, then ghi: " << shown();
}

TEST_P(RealCommandLineTest, KeysTypedAheadOfThePromptAreInput)
{
    session = std::make_unique<ShellSession>(GetParam());
    session->type("echo early");
    ASSERT_TRUE(waitUntil(
        [&] {
            const QString line = session->withoutRightPrompt(session->cursorLineText()).trimmed();
            return line.endsWith("$ echo early") || line.endsWith("# echo early");
        },
        10000))
        << shown();
    // The whole prompt is drawn, a right prompt too, before the view reads the input.
    ASSERT_TRUE(waitUntil(
        [&] { return session->cursorLineText().contains(GetParam().rightPrompt); }, 10000))
        << shown();
    processEventsFor(100);
    session->settlePrompt();
    selectInputAndTypeOver("echo replaced");
    ASSERT_TRUE(runAndExpect("replaced")) << shown();
}

TEST_P(RealCommandLineTest, KeysTypedRightAfterReturnAreAnUndoStepOfTheNextLine)
{
    typeAndWait("echo first", "echo first");
    session->settle();
    session->press(Qt::Key_Return);
    session->type("echo second"); // before the next prompt is drawn, or read
    ASSERT_TRUE(waitUntil(
        [&] {
            return session->withoutRightPrompt(session->cursorLineText())
                .trimmed()
                .endsWith("echo second");
        },
        10000))
        << shown();
    processEventsFor(100);
    session->settlePrompt();
    ASSERT_TRUE(waitForInput("echo second")) << shown();
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("")) << shown();
    session->settle();
    typeAndWait("echo third", "echo third");
    ASSERT_TRUE(runAndExpect("third")) << shown();
}

const auto kShells = ::testing::Values(ShellSession::bash(), ShellSession::bashWithDefaultRc(),
    ShellSession::bashWithRightPrompt(), ShellSession::zsh(), ShellSession::zshWithRightPrompt(),
    ShellSession::fish(), ShellSession::fishWithRightPrompt(), ShellSession::bashWithIntegration(),
    ShellSession::zshWithIntegration(), ShellSession::fishWithIntegration());
INSTANTIATE_TEST_SUITE_P(Shells, RealCommandLineTest, kShells,
    [](const auto& info) { return std::string(info.param.name); });
// The same shells with the shipped shell integration.
const auto kIntegratedShells = ::testing::Values(withShellIntegration(ShellSession::bash()),
    withShellIntegration(ShellSession::bashWithDefaultRc()),
    withShellIntegration(ShellSession::bashWithRightPrompt()),
    withShellIntegration(ShellSession::zsh()),
    withShellIntegration(ShellSession::zshWithRightPrompt()),
    withShellIntegration(ShellSession::fish()),
    withShellIntegration(ShellSession::fishWithRightPrompt()));
INSTANTIATE_TEST_SUITE_P(WithIntegration, RealCommandLineTest, kIntegratedShells,
    [](const auto& info) { return std::string(info.param.name); });

/// The shells above with the integration really report their prompt and commands.
class IntegrationMarksTest : public RealCommandLineTest {};

TEST_P(IntegrationMarksTest, ThePromptEndsAtTheInputMarkAndCommandsAreMarked)
{
    NativeTerminalView& view = session->view();
    const auto marksAtCursor = [&] { return view.lineAt(view.cursorLine())->promptMarks(); };
    ASSERT_TRUE(waitUntil([&] { return marksAtCursor().hasInputStart(); }, 5000)) << shown();
    EXPECT_EQ(marksAtCursor().inputColumn, session->promptWidth());
    runCommand("echo marked", "marked");
    const term::LatestPromptMarks& latest = view.latestPromptMarks();
    EXPECT_TRUE(latest.commandStart && latest.commandEnd) << shown();
    EXPECT_EQ(latest.exitStatus, 0);
    EXPECT_EQ(latest.last, term::PromptMarkKind::CommandStart) << "back at the prompt";
}

INSTANTIATE_TEST_SUITE_P(WithIntegration, IntegrationMarksTest, kIntegratedShells,
    [](const auto& info) { return std::string(info.param.name); });

/// A shell that suggests the rest of a line from its history: fish, zsh-autosuggestions.
class SuggestionTest : public RealCommandLineTest {};

TEST_P(SuggestionTest, ASuggestionIsNeverTakenIn)
{
    runCommand("echo hello world", "hello world");
    typeAndWait("echo hel", "echo hel");
    ASSERT_TRUE(waitUntil([&] { return session->cursorLineText().contains("hello world"); }, 5000))
        << "fish suggests the rest: " << shown();
    session->click(session->view().columns() - 2, session->cursorRow());
    typeAndWait("p", "echo help");
    session->settle();
    selectInputAndTypeOver("echo sel");
    ASSERT_TRUE(waitForInput("echo sel")) << shown();
    ASSERT_TRUE(runAndExpect("sel")) << shown();
}

TEST_P(SuggestionTest, ASuggestionLeftBehindByTheCursorIsNeverTakenIn)
{
    if (std::string_view(GetParam().name) == "fish_noconfig") {
        GTEST_SKIP() << "in the input's own colours only a suggestion drawn in answer to typing at "
                        "the end is told apart, not one drawn in answer to an undo";
    }
    runCommand("echo hello world", "hello world");
    const auto suggestionShown = [&] {
        return waitUntil([&] { return session->cursorLineText().contains("hello world"); }, 5000);
    };
    const auto selectInputTakes = [&](const QString& text) {
        session->press(Qt::Key_A, kCommand);
        EXPECT_EQ(session->view().selectedText().value_or(""), text) << shown();
        session->click(session->promptWidth() + 3, session->cursorRow()); // clears the selection
        session->waitForClickToAct();
    };
    typeAndWait("echo hel", "echo hel");
    ASSERT_TRUE(suggestionShown()) << "fish suggests the rest: " << shown();
    // fish keeps the suggestion drawn while the cursor moves back into the line.
    for (int i = 0; i < 3; ++i) {
        session->press(Qt::Key_Left);
    }
    ASSERT_TRUE(waitForCursorAt(5)) << shown();
    ASSERT_TRUE(suggestionShown()) << shown();
    session->settle();
    selectInputTakes("echo hel");
    session->click(session->promptWidth() + 5, session->cursorRow());
    session->waitForClickToAct();
    typeAndWait("X", "echo Xhel");
    session->press(Qt::Key_End);
    ASSERT_TRUE(waitForCursorAt(9)) << shown();
    session->settle();

    // The undo types "echo hel" and steps back in front of "hel": fish suggests again, and the
    // cursor leaves the suggestion behind at once.
    // zsh-autosuggestions suggests nothing for keys that arrive together, as the replay's do.
    undo();
    ASSERT_TRUE(waitForCursorAt(5)) << shown();
    if (std::string_view(GetParam().name) != "zsh_plugins") {
        ASSERT_TRUE(suggestionShown()) << shown();
    }
    ASSERT_TRUE(waitForInput("echo hel")) << shown();
    session->settle();
    selectInputTakes("echo hel");
    session->click(session->view().columns() - 2, session->cursorRow());
    typeAndWait("p", "echo help");
    session->settle();
    ASSERT_TRUE(runAndExpect("help")) << shown();
}

TEST_P(SuggestionTest, TakingInASuggestionIsAnUndoStep)
{
    runCommand("echo hello world", "hello world");
    // End and Right at the end of the input take the whole suggestion in.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Right}) {
        typeAndWait("echo hel", "echo hel");
        ASSERT_TRUE(
            waitUntil([&] { return session->cursorLineText().contains("hello world"); }, 5000))
            << "the shell suggests the rest: " << shown();
        session->settle();
        session->press(key);
        ASSERT_TRUE(waitForInput("echo hello world")) << shown();
        session->settle();
        undo();
        ASSERT_TRUE(waitForInput("echo hel")) << "only the suggestion is taken back: " << shown();
        session->settle();
        if (key == Qt::Key_End) {
            session->press(Qt::Key_U, Qt::ControlModifier);
            ASSERT_TRUE(waitForInput("")) << shown();
            session->settle();
        }
    }
    ASSERT_TRUE(runAndExpect("hel")) << shown();
}

INSTANTIATE_TEST_SUITE_P(Shells, SuggestionTest, ::testing::Values(ShellSession::fish()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(WithIntegration, SuggestionTest,
    ::testing::Values(withShellIntegration(ShellSession::fish())),
    [](const auto& info) { return std::string(info.param.name); });

/// fish, whose line editor keeps an unfinished command as a buffer of several lines.
class FishBufferTest : public RealCommandLineTest {};

TEST_P(FishBufferTest, AnUnfinishedCommandIsOneInputOverItsRows)
{
    typeAndWait("echo 'one", "echo 'one");
    const int firstRow = session->cursorRow();
    session->press(Qt::Key_Return); // the quote is open: fish goes on on the next row
    ASSERT_TRUE(waitUntil([&] { return session->cursorRow() > firstRow; }, 10000)) << shown();
    processEventsFor(100);
    session->settlePrompt();
    session->type("two'");
    ASSERT_TRUE(waitForInput("echo 'one\ntwo'")) << "both rows, one input: " << shown();
    session->settle();

    // A click on the first row, before "ne", and back on the second, before "wo".
    session->click(session->promptWidth() + 7, firstRow);
    session->type("X");
    ASSERT_TRUE(waitForInput("echo 'oXne\ntwo'")) << shown();
    session->settle();
    session->click(session->promptWidth() + 1, firstRow + 1);
    session->type("Y");
    ASSERT_TRUE(waitForInput("echo 'oXne\ntYwo'")) << shown();
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("echo 'oXne\ntwo'")) << shown();
    // The replay's last moves are echoed after its text; the next undo counts from the cursor.
    ASSERT_TRUE(waitForCursorAt(12)) << "where the click before Y put it: " << shown();
    session->settle();
    undo();
    ASSERT_TRUE(waitForInput("echo 'one\ntwo'")) << shown();
    ASSERT_TRUE(waitForCursorAt(7)) << "where the click before X put it: " << shown();
    session->settle();

    // With the cursor on the first row, select-input takes both.
    session->click(session->promptWidth() + 2, firstRow);
    session->waitForClickToAct();
    ASSERT_TRUE(waitForCursorAt(2)) << shown();
    selectInputAndTypeOver("echo replaced");
    ASSERT_TRUE(runAndExpect("replaced")) << shown();
}

TEST_P(FishBufferTest, AFinishedCommandOfSeveralRowsRunsAndTheNextPromptIsANewInput)
{
    typeAndWait("echo 'one", "echo 'one");
    session->press(Qt::Key_Return);
    processEventsFor(100);
    session->settlePrompt();
    typeAndWait("two'", "echo 'one\ntwo'");
    session->settle();
    ASSERT_TRUE(runAndExpect("two")) << shown();
    ASSERT_TRUE(session->waitForPrompt()) << shown();
    typeAndWait("echo next", "echo next");
    session->settle();
    selectInputAndTypeOver("echo again");
    ASSERT_TRUE(runAndExpect("again")) << shown();
}

TEST_P(FishBufferTest, ALineBreakTypedWithAltReturnIsUndoneWithoutRunningTheCommand)
{
    session->view().setAltSendsEscape(true);
    typeAndWait("echo one", "echo one");
    const int firstRow = session->cursorRow();
    session->press(Qt::Key_Return, Qt::AltModifier); // fish inserts a line break
    session->type("echo two");
    ASSERT_TRUE(waitForInput("echo one\necho two")) << shown();
    session->settle();
    session->click(session->promptWidth() + 8, firstRow); // the end of the first row
    session->type("X");
    ASSERT_TRUE(waitForInput("echo oneX\necho two")) << shown();
    session->settle();
    undo(); // types the first row, the line break as Alt+Return, and the second row again
    ASSERT_TRUE(waitForInput("echo one\necho two")) << shown();
    session->settle();
    ASSERT_TRUE(runAndExpect("two")) << shown();
    EXPECT_EQ(lineAboveTheLast("two"), "one") << "both ran, once: " << shown();
}

const auto kFishShells = ::testing::Values(ShellSession::fish(),
    ShellSession::fishWithRightPrompt(), ShellSession::fishWithIntegration(),
    withShellIntegration(ShellSession::fish()), fishWithDefaultPrompt(), fishWithoutConfig());
INSTANTIATE_TEST_SUITE_P(Shells, FishBufferTest, kFishShells,
    [](const auto& info) { return std::string(info.param.name); });

// fish's own default prompt, with and without the integration.
const auto kFishDefault =
    ::testing::Values(fishWithDefaultPrompt(), withShellIntegration(fishWithDefaultPrompt()));
INSTANTIATE_TEST_SUITE_P(DefaultPrompt, RealCommandLineTest, kFishDefault,
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(DefaultPrompt, SuggestionTest, kFishDefault,
    [](const auto& info) { return std::string(info.param.name); });
// zsh with zsh-autosuggestions and zsh-syntax-highlighting.
INSTANTIATE_TEST_SUITE_P(ZshPlugins, RealCommandLineTest, ::testing::Values(zshWithPlugins()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(ZshPlugins, SuggestionTest, ::testing::Values(zshWithPlugins()),
    [](const auto& info) { return std::string(info.param.name); });
// fish without its configuration: suggestions in the input's own colours.
INSTANTIATE_TEST_SUITE_P(NoConfig, RealCommandLineTest, ::testing::Values(fishWithoutConfig()),
    [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(NoConfig, SuggestionTest, ::testing::Values(fishWithoutConfig()),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
