// hosted-cat-bench: shows a HostedTerminalView in a 1180x760 window, runs `cat FILE` in it and
// prints how long the view took to take in and display the whole file, the CPU time it used and
// the window's resident memory afterwards: "seconds user_s system_s rss_mb frames".

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <optional>

#include "hosted/hosted_terminal_view.h"

namespace {

constexpr int kWindowWidth = 1180;
constexpr int kWindowHeight = 760;
constexpr int kScrollbackLines = 10000;

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double residentMegabytes() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: hosted-cat-bench FILE\n";
    return 2;
  }
  const QString file = QString::fromLocal8Bit(argv[1]);
  HostedTerminalView view;
  view.setScrollbackLines(kScrollbackLines);
  view.resize(kWindowWidth, kWindowHeight);
  view.show();
  // Start once the window is on screen, so every frame of the run is really painted.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) app.processEvents(QEventLoop::AllEvents, 50);

  std::optional<int> exitCode;
  QObject::connect(&view, &HostedTerminalView::processTerminated, [&](std::optional<int> code) {
    exitCode = code.value_or(-1);
  });
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  QElapsedTimer clock;
  clock.start();
  if (!view.startProcess("/bin/cat", {file}, QProcessEnvironment::systemEnvironment().toStringList(),
                         QDir::currentPath())) {
    std::cerr << "hosted-cat-bench: cannot start cat\n";
    return 1;
  }
  while (!exitCode) app.processEvents(QEventLoop::WaitForMoreEvents);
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
  std::printf("%.3f %.3f %.3f %.1f %llu\n", elapsed, seconds(after.ru_utime) - seconds(before.ru_utime),
              seconds(after.ru_stime) - seconds(before.ru_stime), residentMegabytes(),
              static_cast<unsigned long long>(view.paintedFrames()));
  return 0;
}
