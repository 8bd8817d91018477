// A flood of output must not starve input: a key press that arrives while the child writes as
// fast as it can is handled while the flood goes on.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "hosted/hosted_terminal_view.h"
#include "view_test_support.h"
#include "wait_until.h"

namespace {

// Records when typed text reaches the view's text insertion.
class KeyTimingView : public HostedTerminalView {
public:
    std::optional<qint64> insertedAtMs;
    QElapsedTimer clock;
    void insertText(const QString& text) override
    {
        if (text == "k" && !insertedAtMs)
            insertedAtMs = clock.elapsed();
        HostedTerminalView::insertText(text);
    }
};

TEST(Flood, AKeyPressDuringAFloodOfOutputIsHandled)
{
    KeyTimingView view;
    view.clock.start();
    view.resize(1180, 760);
    view.show();
    ASSERT_TRUE(startTestShell(view));
    typeKeys(view, "yes | head -c 200M; echo flood-over");
    // Wait until the flood fills the screen.
    ASSERT_TRUE(waitUntil([&] { return visibleText(view).count("\ny") > view.rows() / 2; }, 10000));
    const uint64_t framesBefore = view.paintedFrames();

    const qint64 postedAtMs = view.clock.elapsed();
    QCoreApplication::postEvent(
        &view, new QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k"));
    ASSERT_TRUE(waitUntil([&] { return view.insertedAtMs.has_value(); }, 10000));
    const qint64 delayMs = *view.insertedAtMs - postedAtMs;
    EXPECT_FALSE(visibleText(view).contains("flood-over")) << "the flood ended before the key came";
    std::cout << "key handled " << delayMs << " ms after it was posted, during the flood\n";
    ::testing::Test::RecordProperty("keyDelayMs", int(delayMs));

    // The view kept painting while the flood went on.
    EXPECT_TRUE(waitUntil([&] { return view.paintedFrames() > framesBefore + 2; }, 5000));
    // Control-C ends the flood and the rest of the command line; the prompt comes back.
    pressKey(view, Qt::Key_C, Qt::ControlModifier, "\x03");
    EXPECT_TRUE(waitUntil([&] { return visibleText(view).trimmed().endsWith("qn$"); }, 20000));
}

// Floods in many terminals share the event loop: each keeps being read, however many there are
// and in whatever order the loop finds them ready.
TEST(Flood, ManyFloodsAreAllReadAsTheyGoOn)
{
    constexpr int kFloods = 8;
    std::vector<std::unique_ptr<HostedTerminalView>> views;
    for (int i = 0; i < kFloods; ++i) {
        views.push_back(std::make_unique<HostedTerminalView>());
        views.back()->resize(640, 400);
        ASSERT_TRUE(views.back()->startProcess(
            QStringLiteral("/usr/bin/yes"), {}, fixedShellEnvironment(), QDir::tempPath()));
    }
    auto progress = [&] {
        std::vector<int64_t> lines;
        for (const auto& view : views)
            lines.push_back(view->liveScreenTopLine());
        return lines;
    };
    processEventsFor(300);
    for (int interval = 0; interval < 3; ++interval) {
        const std::vector<int64_t> before = progress();
        processEventsFor(300);
        const std::vector<int64_t> after = progress();
        for (int i = 0; i < kFloods; ++i)
            EXPECT_GT(after[size_t(i)], before[size_t(i)] + 100) << "flood " << i << " starved";
    }
}

} // namespace
