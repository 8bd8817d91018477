#include "editing/input_edit_history.h"

#include "manual_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

InputSnapshot typed(const QString& text)
{
    const int64_t length = text.size();
    return InputSnapshot{text, length, length, length, length};
}

/// A history over a fake input line: capture returns `input`, sent bytes are recorded.
struct HistoryFixture : ::testing::Test {
    ManualTimers timers;
    std::optional<InputSnapshot> input = typed("");
    std::vector<std::string> sent;
    InputEditHistory history{[this] { return input; },
        [this](const std::string& bytes) { sent.push_back(bytes); }, timers.factory()};

    /// One editing action that leaves the input as `after`.
    void edit(const QString& after)
    {
        history.trackEdit();
        input = typed(after);
    }

    /// The shell's echo: the input now shows `text`.
    void echo(const QString& text)
    {
        input = typed(text);
        history.outputArrived();
    }
};

TEST_F(HistoryFixture, ABurstOfKeysSettlesIntoOneEntryAfterTheSettleDelay)
{
    input = typed("ab");
    edit("abc");
    timers.advance(50ms);
    edit("abcd");
    timers.advance(50ms);
    edit("abcde");
    edit("abcdef");
    timers.advance(79ms);
    EXPECT_TRUE(history.undoStack().empty()) << "still tracking before 80 ms of quiet";
    timers.advance(1ms);
    ASSERT_EQ(history.undoStack().size(), 1u);
    EXPECT_EQ(history.undoStack().back(), typed("ab"));
    EXPECT_FALSE(history.pendingBeforeSnapshot());
    EXPECT_FALSE(history.isFinalizeScheduled());
}

TEST_F(HistoryFixture, AnEditOfAnotherKindSettlesTheTrackedOneFirst)
{
    history.trackEdit(EditKind::Typing);
    input = typed("echo one");
    history.trackEdit(EditKind::Typing);
    EXPECT_FALSE(history.tracksEditOfAnotherKind(EditKind::Typing));
    EXPECT_TRUE(history.tracksEditOfAnotherKind(EditKind::LineEditorKey));
    history.trackEdit(); // a selection's deletion belongs to the edit tracked
    history.trackEdit(EditKind::LineEditorKey); // Ctrl+W, before the settle delay
    input = typed("echo ");
    timers.advance(80ms);
    ASSERT_EQ(history.undoStack().size(), 2u);
    EXPECT_EQ(history.undoStack()[0], typed(""));
    EXPECT_EQ(history.undoStack()[1], typed("echo one"));

    history.trackEdit(EditKind::Paste);
    input = typed("echo pasted");
    history.settleTrackedEdit();
    ASSERT_EQ(history.undoStack().size(), 3u);
    EXPECT_EQ(history.undoStack()[2], typed("echo "));
    EXPECT_FALSE(history.tracksEdit());
    EXPECT_FALSE(history.isFinalizeScheduled());
}

TEST_F(HistoryFixture, UndoErasesTheInputAndTypesTheRecordedOneInOneWrite)
{
    input = typed("ab");
    edit("abcdef");
    timers.advance(80ms);

    history.undo();

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], std::string(6, '\x7f') + "ab");
    EXPECT_TRUE(history.undoStack().empty());
    ASSERT_EQ(history.redoStack().size(), 1u);
    EXPECT_EQ(history.redoStack().back(), typed("abcdef"));
}

TEST_F(HistoryFixture, AnEditSettlesOnlyAfterTheEchoOfItsKeys)
{
    input = typed("ab");
    history.trackEdit();
    history.keystrokesSent();
    timers.advance(200ms);
    EXPECT_TRUE(history.undoStack().empty()) << "no echo yet: still tracking";
    input = typed("abc");
    history.outputArrived();
    timers.advance(80ms);
    ASSERT_EQ(history.undoStack().size(), 1u);
    EXPECT_EQ(history.undoStack().back(), typed("ab"));

    // A shell that never echoes holds the edit for a bounded time only.
    history.trackEdit();
    history.keystrokesSent();
    input = typed("abcd");
    timers.advance(InputEditHistory::kSettleDelay * (InputEditHistory::kMaxSettleExtensions + 1));
    EXPECT_EQ(history.undoStack().size(), 2u);
}

TEST_F(HistoryFixture, RedoReappliesAndANewEditClearsRedo)
{
    edit("one");
    timers.advance(80ms);
    history.undo();
    echo("");
    timers.advance(50ms);

    history.redo();
    EXPECT_EQ(sent.back(), "one");
    EXPECT_EQ(history.undoStack().size(), 1u);
    EXPECT_TRUE(history.redoStack().empty());

    echo("one");
    timers.advance(50ms);
    history.undo();
    echo("");
    timers.advance(50ms);
    EXPECT_EQ(history.redoStack().size(), 1u);
    edit("x");
    timers.advance(80ms);
    EXPECT_TRUE(history.redoStack().empty());
    EXPECT_EQ(history.undoStack().size(), 1u);
}

TEST_F(HistoryFixture, AnEditThatChangesNothingRecordsNothing)
{
    input = typed("same");
    history.trackEdit();
    timers.advance(80ms);
    EXPECT_TRUE(history.undoStack().empty());
    EXPECT_FALSE(history.pendingBeforeSnapshot());
}

TEST_F(HistoryFixture, TheUndoStackKeepsTheNewest200Entries)
{
    for (int i = 1; i <= 201; ++i) {
        edit(QString::number(i));
        timers.advance(80ms);
    }
    ASSERT_EQ(history.undoStack().size(), size_t(InputEditHistory::maxUndoDepth));
    EXPECT_EQ(history.undoStack().front(), typed("1")) << "the entry before edit 1 was dropped";
    EXPECT_EQ(history.undoStack().back(), typed("200"));
}

TEST_F(HistoryFixture, UndoAndRedoWithEmptyStacksSendNothing)
{
    history.undo();
    history.redo();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(history.isApplyingUndoRedo());
}

TEST_F(HistoryFixture, TheReplayGuardKeepsTheReplayFromBeingRecorded)
{
    edit("a");
    timers.advance(80ms);
    edit("ab");
    timers.advance(80ms);

    history.undo();
    EXPECT_TRUE(history.isApplyingUndoRedo());
    history.trackEdit();
    EXPECT_FALSE(history.pendingBeforeSnapshot());
    EXPECT_FALSE(history.isFinalizeScheduled());

    timers.advance(40ms);
    history.outputArrived(); // the shell's echo of the replay
    timers.advance(49ms);
    EXPECT_TRUE(history.isApplyingUndoRedo()) << "the guard waits for the echo to fall quiet";
    timers.advance(1ms);
    EXPECT_FALSE(history.isApplyingUndoRedo());
}

TEST_F(HistoryFixture, EachPressOfAHeldUndoKeyUndoesExactlyOneStep)
{
    for (const char* text : {"a", "ab", "abc", "abcd"}) {
        edit(text);
        timers.advance(80ms);
    }
    // Auto-repeat: presses 30 ms apart, faster than the replay guard; the shell echoes each
    // replay before the next press.
    history.undo();
    echo("abc");
    timers.advance(30ms);
    history.undo();
    timers.advance(30ms);
    echo("ab");
    history.undo();
    timers.advance(60ms);
    echo("a");
    timers.advance(200ms);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], std::string(4, '\x7f') + "abc");
    EXPECT_EQ(sent[1], std::string(3, '\x7f') + "ab");
    EXPECT_EQ(sent[2], std::string(2, '\x7f') + "a");
    EXPECT_EQ(history.undoStack().size(), 1u);
    EXPECT_EQ(history.redoStack().size(), 3u);

    history.redo();
    history.redo();
    echo("ab");
    timers.advance(50ms);
    echo("abc");
    timers.advance(50ms);
    EXPECT_EQ(sent.back(), std::string(2, '\x7f') + "abc");
    EXPECT_EQ(history.redoStack().size(), 1u);
}

TEST_F(HistoryFixture, AQueuedUndoWaitsForTheEchoOfTheReplayBeforeIt)
{
    for (const char* text : {"echo", "echo a", "echo a b", "echo a b c"}) {
        edit(text);
        timers.advance(80ms);
    }
    history.undo();
    timers.advance(10ms);
    history.undo(); // held key: queued behind the first replay
    timers.advance(InputEditHistory::kReplayGuard * 3);
    ASSERT_EQ(sent.size(), 1u) << "a slow shell has not echoed the first replay yet";
    EXPECT_TRUE(history.isApplyingUndoRedo());

    echo("echo a b");
    timers.advance(InputEditHistory::kReplayGuard);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], std::string(8, '\x7f') + "echo a") << "worked out from the echoed input";
    EXPECT_EQ(history.redoStack().back(), typed("echo a b"));

    // A shell that never echoes holds the guard for a bounded time only.
    timers.advance(InputEditHistory::kReplayGuard * (InputEditHistory::kMaxGuardExtensions + 1));
    EXPECT_FALSE(history.isApplyingUndoRedo());
}

TEST_F(HistoryFixture, UndoDuringATrackedEditDropsItAndAppliesTheNewestEntry)
{
    edit("a");
    timers.advance(80ms);
    edit("ab");
    timers.advance(30ms);
    ASSERT_TRUE(history.isFinalizeScheduled());

    history.undo();

    EXPECT_FALSE(history.isFinalizeScheduled());
    EXPECT_FALSE(history.pendingBeforeSnapshot());
    EXPECT_EQ(sent.back(), std::string(2, '\x7f')) << "erases the typed keys too, back to empty";
    ASSERT_EQ(history.redoStack().size(), 1u);
    EXPECT_EQ(history.redoStack().back(), typed("ab"));
    timers.advance(200ms);
    EXPECT_TRUE(history.undoStack().empty()) << "the dropped edit never settles";
}

TEST_F(HistoryFixture, AFailedCaptureLosesNoEntry)
{
    edit("a");
    timers.advance(80ms);
    input.reset();
    history.undo();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(history.undoStack().size(), 1u);
    EXPECT_TRUE(history.redoStack().empty());

    input = typed("a");
    history.undo();
    EXPECT_EQ(sent.back(), "\x7f");
}

TEST_F(HistoryFixture, AFailedBeforeCaptureIsRetriedByTheNextAction)
{
    input.reset();
    history.trackEdit();
    EXPECT_FALSE(history.pendingBeforeSnapshot());
    input = typed("x");
    history.trackEdit();
    EXPECT_EQ(history.pendingBeforeSnapshot(), typed("x"));
}

TEST_F(HistoryFixture, ClearForgetsBothStacksAndTheTrackedEdit)
{
    edit("a");
    timers.advance(80ms);
    edit("ab");
    timers.advance(80ms);
    history.undo();
    echo("a");
    timers.advance(50ms);
    edit("abc");
    ASSERT_TRUE(history.pendingBeforeSnapshot());

    history.clear();

    EXPECT_TRUE(history.undoStack().empty());
    EXPECT_TRUE(history.redoStack().empty());
    EXPECT_FALSE(history.pendingBeforeSnapshot());
    timers.advance(200ms);
    EXPECT_TRUE(history.undoStack().empty());
}

TEST(InputSnapshotTest, CanonicallyEquivalentTextsAreEqual)
{
    const InputSnapshot composed{QString::fromUtf8("caf\u00e9"), 4, 4, 4, 4};
    const InputSnapshot decomposed{QString::fromUtf8("cafe\u0301"), 4, 4, 4, 4};
    EXPECT_EQ(composed, decomposed);
    EXPECT_NE(composed, (InputSnapshot{QString::fromUtf8("caf\u00e9"), 4, 3, 4, 3}));
}

} // namespace
