// full-redraw-bench: paints a whole 130x40 terminal, full of coloured text as a full-screen
// program draws it, with Qt's software rasteriser into an image, and prints the time one full
// redraw takes: "median_ms p95_ms". Run it with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "hosted/hosted_terminal_view.h"
#include "stream_generators.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    HostedTerminalView view;
    view.setDefaultColors(QColor(220, 220, 220), QColor(5, 5, 5, 242));
    const QSizeF cell = view.cellSize();
    const int barWidth = view.findChild<QScrollBar*>()->sizeHint().width();
    view.resize(int(std::ceil(130 * cell.width())) + barWidth, int(std::ceil(40 * cell.height())));
    view.show();
    QCoreApplication::processEvents();
    // A few frames of the alternate-screen workload leave the screen full of coloured cells.
    const std::string frames = bench::generateStream(
        bench::Workload::AltScreenRedraws, 64 * 1024, bench::LineEnd::Terminal);
    view.feedText(QString::fromUtf8(frames.data(), qsizetype(frames.size())));
    std::fprintf(stderr, "terminal %dx%d\n", view.columns(), view.rows());

    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (int i = 0; i < 200; ++i) {
        image.fill(Qt::black);
        QElapsedTimer clock;
        clock.start();
        view.render(&image);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%.2f %.2f\n", ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
    return 0;
}
