// The cursor blinks as the program asks, only while the view has the focus, and shows at once
// when a key is typed. Seen in the painted cell under the cursor.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"
#include "wait_until.h"

namespace {

struct BlinkingView : ::testing::Test {
    QWidget window;
    HostedTerminalView* view = new HostedTerminalView(&window);
    QLineEdit* elsewhere = new QLineEdit(&window);
    void SetUp() override
    {
        view->setDefaultColors(Qt::white, Qt::black);
        view->setGeometry(0, 0, 400, 200);
        elsewhere->setGeometry(0, 210, 100, 20);
        window.resize(400, 240);
        window.show();
        window.activateWindow();
        view->setFocus();
        ASSERT_TRUE(waitUntil([&] { return view->hasFocus() && view->isActiveWindow(); }));
    }
    // Whether the block cursor covers the middle of the cursor's cell.
    bool cursorPainted() const
    {
        QImage image(view->size(), QImage::Format_RGB32);
        view->render(&image);
        const QSizeF cell = view->cellSize();
        const QPointF at((view->cursorPosition().column + 0.5) * cell.width(),
            (view->cursorPosition().row + 0.5) * cell.height());
        return image.pixelColor(at.toPoint()) == QColor(Qt::white);
    }
    // Samples the cursor for `ms` milliseconds; true when it was both shown and hidden.
    bool blinksWithin(int ms) const
    {
        bool shown = false;
        bool hidden = false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms && !(shown && hidden)) {
            (cursorPainted() ? shown : hidden) = true;
            processEventsFor(20);
        }
        return shown && hidden;
    }
};

TEST_F(BlinkingView, BlinksWhenAskedOnlyWhileFocusedAndShowsWhenTyping)
{
    view->feedText("\x1b[1 q"); // blinking block
    EXPECT_TRUE(blinksWithin(1500));

    view->feedText("\x1b[2 q"); // steady block
    EXPECT_TRUE(cursorPainted());
    EXPECT_FALSE(blinksWithin(1200));

    view->feedText("\x1b[1 q");
    elsewhere->setFocus();
    ASSERT_TRUE(waitUntil([&] { return elsewhere->hasFocus(); }));
    EXPECT_FALSE(blinksWithin(1200)); // steady (and hollow) without the focus

    view->setFocus();
    ASSERT_TRUE(waitUntil([&] { return view->hasFocus(); }));
    // Typing shows the cursor at once: wait for it to be hidden, then type.
    ASSERT_TRUE(waitUntil([&] { return !cursorPainted(); }, 2000));
    pressKey(*view, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(cursorPainted());
}

} // namespace
