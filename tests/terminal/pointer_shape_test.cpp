#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace term {
namespace {

using testing::RecordingListener;

TEST(PointerShape, ProgramsNameAShapeUntilResetOrTheAlternateScreenEnds)
{
    struct Case {
        const char* name;
        std::string input;
        std::string shape;
        std::vector<std::string> reported;
    };
    const std::string longName(65, 'a');
    const Case cases[] = {
        {"an X cursor-font name", "\x1b]22;hand2\a", "hand2", {"hand2"}},
        {"a CSS name, ST-terminated", "\x1b]22;pointer\x1b\\", "pointer", {"pointer"}},
        {"the same name again is no change", "\x1b]22;watch\a\x1b]22;watch\a", "watch", {"watch"}},
        {"empty goes back", "\x1b]22;watch\a\x1b]22;\a", "", {"watch", ""}},
        {"not a name", "\x1b]22;watch\a\x1b]22;a b\a\x1b]22;" + longName + "\a", "watch",
            {"watch"}},
        {"a full reset ends it",
            "\x1b]22;watch\a\x1b"
            "c",
            "", {"watch", ""}},
        {"leaving the alternate screen ends it", "\x1b[?1049h\x1b]22;crosshair\a\x1b[?1049l", "",
            {"crosshair", ""}},
        {"so does leaving by mode 47", "\x1b[?47h\x1b]22;fleur\a\x1b[?47l", "", {"fleur", ""}},
        {"entering it keeps it", "\x1b]22;text\a\x1b[?1049h", "text", {"text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(20, 4, 10);
        RecordingListener listener;
        t.setListener(&listener);
        t.feed(c.input);
        EXPECT_EQ(t.pointerShape(), c.shape);
        EXPECT_EQ(listener.pointerShapes, c.reported);
    }
}

} // namespace
} // namespace term
