// A view told the colour behind it paints its translucent background composed over that colour
// itself: the window shows the same pixels as with the view translucent over a widget of that
// colour, and the widget beneath no longer repaints with the view.
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"
#include "wait_until.h"

namespace {

// An opaque widget of one colour that counts its paints.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QColor color) : color_(color) { setAttribute(Qt::WA_OpaquePaintEvent); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        QPainter(this).fillRect(event->rect(), color_);
    }

private:
    QColor color_;
};

struct ViewOverBackdrop {
    explicit ViewOverBackdrop(bool told)
    {
        view->setDefaultColors(QColor(200, 210, 220, 230), QColor(20, 30, 40, 245));
        if (told)
            view->setBackdropColor(kBehind);
        window.resize(300, 160);
        view->resize(window.size());
        window.show();
        view->feedText(
            QStringLiteral("\x1b[?25lplain \x1b[41mred\x1b[0m \x1b[7mreversed\x1b[0m \x1b[2mdim"));
        waitUntil([&] { return view->paintedFrames() > 0; });
        processEventsFor(50);
    }
    QImage shown() const { return window.screen()->grabWindow(window.winId()).toImage(); }

    static constexpr QColor kBehind{90, 140, 60};
    Backdrop window{kBehind};
    HostedTerminalView* view = new HostedTerminalView(&window);
};

TEST(Backdrop, TheViewPaintsWhatTheWindowShowedThroughItAndNothingBeneathRepaints)
{
    ViewOverBackdrop translucent(false);
    ViewOverBackdrop told(true);
    EXPECT_EQ(told.shown(), translucent.shown());

    for (ViewOverBackdrop* shown : {&translucent, &told}) {
        shown->window.paints = 0;
        const uint64_t frames = shown->view->paintedFrames();
        shown->view->feedText(QStringLiteral("\r\nmore"));
        ASSERT_TRUE(waitUntil([&] { return shown->view->paintedFrames() > frames; }));
        processEventsFor(30);
    }
    EXPECT_GT(translucent.window.paints, 0);
    EXPECT_EQ(told.window.paints, 0);
    EXPECT_EQ(told.shown(), translucent.shown());
}

} // namespace
