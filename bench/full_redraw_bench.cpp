// full-redraw-bench: repaints a whole 130x40 terminal on screen as the window does it: the view
// over an opaque background in a shown window, painted by Qt's software rasteriser into the
// window's backing store. Two screens: full of coloured text as a full-screen program draws it,
// and full of CJK text and emoji; and of the coloured screen, only its first and last rows.
// Prints the time one repaint of each takes, a line each: "coloured median_ms p95_ms",
// "first-and-last-rows ...", "wide ...". Run it with QT_QPA_PLATFORM=offscreen;
// `--translucent` leaves the view without the colour behind it, so what lies beneath is painted
// first on every repaint.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "hosted/hosted_terminal_view.h"
#include "stream_generators.h"

namespace {

const QColor kBehind(40, 60, 90);

// The window's opaque background, as the drifting background of a tab.
class Background : public QWidget {
public:
    explicit Background(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter(this).fillRect(event->rect(), kBehind);
    }
};

// Shows `output` on a cleared screen and prints the times of 200 repaints of `area` (all of the
// view when empty).
void measure(HostedTerminalView& view, const char* name, const std::string& output,
    const QRegion& area = QRegion())
{
    view.feedText(QStringLiteral("\x1b"
                                 "c") +
        QString::fromUtf8(output.data(), qsizetype(output.size())));
    QCoreApplication::processEvents();
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer clock;
        clock.start();
        view.repaint(area.isEmpty() ? QRegion(view.rect()) : area);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s %.2f %.2f\n", name, ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const bool translucent = argc > 1 && std::strcmp(argv[1], "--translucent") == 0;
    QWidget window;
    auto* background = new Background(&window);
    auto* view = new HostedTerminalView(&window);
    view->setDefaultColors(QColor(220, 220, 220), QColor(5, 5, 5, 242));
    if (!translucent)
        view->setBackdropColor(kBehind);
    const QSizeF cell = view->cellSize();
    const int barWidth = view->findChild<QScrollBar*>()->sizeHint().width();
    const QSize size(
        int(std::ceil(130 * cell.width())) + barWidth, int(std::ceil(40 * cell.height())));
    window.resize(size);
    background->resize(size);
    view->resize(size);
    window.show();
    QCoreApplication::processEvents();
    std::fprintf(stderr, "terminal %dx%d\n", view->columns(), view->rows());
    // A few frames of the alternate-screen workload, without its last step back to the primary
    // screen, leave the screen full of coloured cells.
    std::string frames = bench::generateStream(
        bench::Workload::AltScreenRedraws, 64 * 1024, bench::LineEnd::Terminal);
    frames.resize(frames.rfind("\x1b[?1049l"));
    measure(*view, "coloured", frames);
    // The top and the bottom row, as a program's status line changes while the cursor moves.
    const int rowHeight = int(cell.height());
    QRegion ends(0, 0, view->width(), rowHeight);
    ends += QRect(0, 39 * rowHeight, view->width(), rowHeight);
    measure(*view, "first-and-last-rows", frames, ends);
    measure(*view, "wide",
        bench::generateStream(bench::Workload::WideText, 16 * 1024, bench::LineEnd::Terminal));
    return 0;
}
