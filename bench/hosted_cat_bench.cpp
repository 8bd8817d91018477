// hosted-cat-bench: shows a HostedTerminalView in a 1180x760 window, runs `cat FILE` in it and
// prints how long the view took to take in and display the whole file, the CPU time it used and
// the window's resident memory afterwards: "seconds user_s system_s rss_mb frames".
//
// hosted-cat-bench --echo: types keys into `cat` on a raw terminal, one every 20 ms, and prints
// the time from each key press to the end of the paint that shows its echo: "median_ms p95_ms".

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include "hosted/hosted_terminal_view.h"

namespace {

constexpr int kWindowWidth = 1180;
constexpr int kWindowHeight = 760;
constexpr int kScrollbackLines = 10000;
constexpr int kEchoKeys = 200;
constexpr int kEchoKeyIntervalMs = 20;

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double residentMegabytes()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    }
    return 0;
}

// Notes when a key press is handled, when its echo arrives and when the next paint after it ends.
class EchoTimingView : public HostedTerminalView {
public:
    QElapsedTimer clock;
    std::optional<qint64> pressedAt;
    bool echoArrived = false;
    std::vector<double> latenciesMs;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        pressedAt = clock.nsecsElapsed();
        echoArrived = false;
        HostedTerminalView::keyPressEvent(event);
    }
    void processOutput(std::string_view chunk) override
    {
        if (pressedAt)
            echoArrived = true;
        HostedTerminalView::processOutput(chunk);
    }
    void paintEvent(QPaintEvent* event) override
    {
        HostedTerminalView::paintEvent(event);
        if (!pressedAt || !echoArrived)
            return;
        latenciesMs.push_back(double(clock.nsecsElapsed() - *pressedAt) / 1e6);
        pressedAt.reset();
    }
};

void showAndSettle(QApplication& app, HostedTerminalView& view)
{
    view.setScrollbackLines(kScrollbackLines);
    view.resize(kWindowWidth, kWindowHeight);
    view.show();
    // Start once the window is on screen, so every frame of the run is really painted.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        app.processEvents(QEventLoop::AllEvents, 50);
}

int measureEcho(QApplication& app)
{
    EchoTimingView view;
    view.clock.start();
    showAndSettle(app, view);
    if (!view.startProcess("/bin/sh", {"-c", "stty raw -echo; exec cat"},
            QProcessEnvironment::systemEnvironment().toStringList(), QDir::currentPath())) {
        std::cerr << "hosted-cat-bench: cannot start cat\n";
        return 1;
    }
    for (int key = 0; key < kEchoKeys; ++key) {
        QCoreApplication::postEvent(
            &view, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < kEchoKeyIntervalMs)
            app.processEvents(QEventLoop::AllEvents, 1);
    }
    std::vector<double> latencies = view.latenciesMs;
    if (latencies.size() < size_t(kEchoKeys) / 2) {
        std::cerr << "hosted-cat-bench: only " << latencies.size() << " echoes were painted\n";
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf(
        "%.2f %.2f\n", latencies[latencies.size() / 2], latencies[latencies.size() * 95 / 100]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--echo")
        return measureEcho(app);
    if (argc != 2) {
        std::cerr << "usage: hosted-cat-bench FILE | --echo\n";
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    HostedTerminalView view;
    showAndSettle(app, view);

    std::optional<int> exitCode;
    QObject::connect(&view, &HostedTerminalView::processTerminated,
        [&](std::optional<int> code) { exitCode = code.value_or(-1); });
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer clock;
    clock.start();
    if (!view.startProcess("/bin/cat", {file},
            QProcessEnvironment::systemEnvironment().toStringList(), QDir::currentPath())) {
        std::cerr << "hosted-cat-bench: cannot start cat\n";
        return 1;
    }
    while (!exitCode)
        app.processEvents(QEventLoop::WaitForMoreEvents);
    // The last output is on screen once the pending repaint has been painted.
    app.processEvents();
    view.repaint();
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    if (*exitCode != 0) {
        std::cerr << "hosted-cat-bench: cat ended with " << *exitCode << "\n";
        return 1;
    }
    std::printf("%.3f %.3f %.3f %.1f %llu\n", elapsed,
        seconds(after.ru_utime) - seconds(before.ru_utime),
        seconds(after.ru_stime) - seconds(before.ru_stime), residentMegabytes(),
        static_cast<unsigned long long>(view.paintedFrames()));
    return 0;
}
