#include "editing/keystroke_payload.h"

#include <gtest/gtest.h>

namespace {

std::string repeated(std::string_view step, int times)
{
    std::string bytes;
    for (int i = 0; i < times; ++i) {
        bytes.append(step);
    }
    return bytes;
}

TEST(KeystrokePayloadTest, MovesAreOneStepSequencesPerCharacter)
{
    EXPECT_EQ(horizontalMovePayload(-3), "\x1b[D\x1b[D\x1b[D");
    EXPECT_EQ(horizontalMovePayload(2), "\x1b[C\x1b[C");
    EXPECT_EQ(horizontalMovePayload(0), "");

    std::string bytes = "x";
    appendHorizontalMovePayload(bytes, -1);
    appendHorizontalMovePayload(bytes, 0);
    EXPECT_EQ(bytes, "x\x1b[D");
}

TEST(KeystrokePayloadTest, SelectionDeletionMovesToTheSelectionEndThenDeletesBackwards)
{
    EXPECT_EQ(
        selectionDeletionPayload(-2, 5), repeated(kCursorLeftStep, 2) + std::string(5, '\x7f'));
    EXPECT_EQ(selectionDeletionPayload(3, 1), repeated(kCursorRightStep, 3) + "\x7f");
    EXPECT_EQ(selectionDeletionPayload(0, 5000), std::string(4096, '\x7f'));
    EXPECT_EQ(selectionDeletionPayload(-5000, 1).size(), 5000u * 3 + 1) << "moves are not capped";
}

TEST(KeystrokePayloadTest, ReplayCountsCharactersNotCells)
{
    // The present input "a中b" (4 cells, 3 characters) with the cursor after "a"; the target
    // "中中" (4 cells, 2 characters) with the cursor between them.
    const InputSnapshot present{QString::fromUtf8("a\u4e2db"), 4, 1, 3, 1};
    const InputSnapshot target{QString::fromUtf8("\u4e2d\u4e2d"), 4, 2, 2, 1};
    EXPECT_EQ(replayPayload(present, target),
        repeated(kCursorRightStep, 2) + std::string(3, '\x7f') + "\u4e2d\u4e2d" +
            repeated(kCursorLeftStep, 1));
    EXPECT_EQ(replayPayload(InputSnapshot{}, InputSnapshot{}), "");
}

TEST(KeystrokePayloadTest, ReplayInsertsALineBreakWithoutRunningTheCommand)
{
    // "a", a line break and "b" (the line break one character), the cursor after "a".
    const InputSnapshot target{"a\nb", 21, 1, 3, 1};
    EXPECT_EQ(replayPayload(InputSnapshot{}, target),
        std::string("a") + std::string(kLineBreakInsertion) + "b" + repeated(kCursorLeftStep, 2));
}

} // namespace
