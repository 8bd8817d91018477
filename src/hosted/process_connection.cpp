#include "hosted/process_connection.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>

namespace hosted {

namespace {
// One slice of output taken from the read-ahead is at most this much; a burst ends after a few
// milliseconds, so a flood of output still leaves the event loop room for keys, clicks and
// painting. The burst is bounded by time, the count of slices being only a backstop.
constexpr std::size_t kReadSliceBytes = 64 * 1024;
constexpr int kMaxSlicesPerBurst = 256;
// The connections whose output keeps coming share the UI thread with keys and painting in
// windows of kReadWindowNs: once they have read for kWindowReadNs in a window, each that has had
// its burst in it waits for the next one, so that twenty floods delay a key no more than one does
// (a single flood alone reads on: it returns to the event loop after each burst anyway).
// A burst is shorter, and its reads smaller, the more connections flood at once.
constexpr qint64 kReadWindowNs = 8'000'000;
constexpr qint64 kWindowReadNs = 4'000'000;
constexpr qint64 kLeastBurstNs = 200'000;
constexpr std::size_t kLeastSliceBytes = 8 * 1024;

// Connections live on the UI thread only.
int floodingConnections = 0;

struct ReadWindow {
    QElapsedTimer clock;
    quint64 number = 0;
    qint64 spentNs = 0;
};

ReadWindow& currentReadWindow()
{
    static ReadWindow window;
    if (!window.clock.isValid() || window.clock.nsecsElapsed() >= kReadWindowNs) {
        window.clock.start();
        ++window.number;
        window.spentNs = 0;
    }
    return window;
}

qint64 burstBudgetNs()
{
    return std::max(kWindowReadNs / std::max(floodingConnections, 1), kLeastBurstNs);
}

std::size_t sliceBytes()
{
    constexpr std::size_t kWindowBytes = 4 * kReadSliceBytes;
    return std::clamp(kWindowBytes / std::size_t(std::max(floodingConnections, 1)),
        kLeastSliceBytes, kReadSliceBytes);
}

// The child's end is noticed through its pidfd. Only where the system gives none is it polled:
// slowly while the terminal is open (a child may exit while something it started keeps the
// terminal open), fast once reading reports the end.
constexpr int kRunningPollMs = 250;
constexpr int kEndingPollMs = 5;
constexpr int kMaxSlicesAtExit = 64;
constexpr qint64 kExitDrainBudgetNs = 50'000'000;
} // namespace

ProcessConnection::ProcessConnection(OutputSink output, BurstEnd burstEnd, QObject* parent)
    : QObject(parent), output_(std::move(output)), burstEnd_(std::move(burstEnd))
{
    readBuffer_.resize(kReadSliceBytes);
    connect(&exitPoll_, &QTimer::timeout, this, &ProcessConnection::pollExit);
    resumeReading_.setSingleShot(true);
    resumeReading_.setTimerType(Qt::PreciseTimer);
    connect(&resumeReading_, &QTimer::timeout, this, [this] {
        if (readNotifier_)
            readNotifier_->setEnabled(true);
    });
}

ProcessConnection::~ProcessConnection() { stopWatching(); }

bool ProcessConnection::start(const pty::LaunchRequest& request)
{
    if (started_ || !process_.start(request))
        return false;
    readAhead_ = pty::ReadAhead::start(process_.masterFd());
    if (!readAhead_) {
        process_.terminate();
        return false;
    }
    started_ = true;
    readNotifier_ = std::make_unique<QSocketNotifier>(readAhead_->wakeFd(), QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, &ProcessConnection::readBurst);
    writeNotifier_ = std::make_unique<QSocketNotifier>(process_.masterFd(), QSocketNotifier::Write);
    writeNotifier_->setEnabled(false);
    connect(
        writeNotifier_.get(), &QSocketNotifier::activated, this, &ProcessConnection::flushWrites);
    if (process_.exitFd() >= 0) {
        exitNotifier_ = std::make_unique<QSocketNotifier>(process_.exitFd(), QSocketNotifier::Read);
        connect(
            exitNotifier_.get(), &QSocketNotifier::activated, this, &ProcessConnection::pollExit);
    } else {
        exitPoll_.start(kRunningPollMs);
    }
    return true;
}

void ProcessConnection::write(std::string_view bytes)
{
    if (!writeNotifier_)
        return;
    process_.write(bytes);
    writeNotifier_->setEnabled(process_.hasPendingWrites());
}

void ProcessConnection::resize(const pty::WindowSize& size) { process_.resize(size); }

void ProcessConnection::terminate()
{
    if (!isRunning())
        return;
    // The notifiers watch the master, which terminate() closes.
    stopWatching();
    process_.terminate();
    pollExitSoon();
}

std::optional<std::string> ProcessConnection::foregroundWorkingDirectory() const
{
    return process_.foregroundWorkingDirectory();
}

void ProcessConnection::readBurst()
{
    ReadWindow& window = currentReadWindow();
    if (flooding_ && floodingConnections > 1 && window.spentNs >= kWindowReadNs &&
        readInWindow_ == window.number) {
        readNotifier_->setEnabled(false);
        const qint64 remainingNs = kReadWindowNs - window.clock.nsecsElapsed();
        resumeReading_.start(int(std::max<qint64>(remainingNs / 1'000'000, 1)));
        return;
    }
    QElapsedTimer burst;
    burst.start();
    const ReadOutcome outcome = readSlices(kMaxSlicesPerBurst, burstBudgetNs());
    if (outcome == ReadOutcome::OwnerGone)
        return;
    window.spentNs += burst.nsecsElapsed();
    readInWindow_ = window.number;
    setFlooding(outcome == ReadOutcome::MayHaveMore);
    if (outcome == ReadOutcome::Closed) {
        stopWatching();
        pollExitSoon();
    }
}

void ProcessConnection::setFlooding(bool flooding)
{
    if (flooding != flooding_)
        floodingConnections += flooding ? 1 : -1;
    flooding_ = flooding;
}

ProcessConnection::ReadOutcome ProcessConnection::readSlices(
    int maxSlices, qint64 budgetNs, Source source)
{
    QElapsedTimer clock;
    clock.start();
    ReadOutcome outcome = ReadOutcome::MayHaveMore;
    for (int slice = 0; slice < maxSlices && clock.nsecsElapsed() < budgetNs; ++slice) {
        const pty::ReadResult got = nextOutput(source);
        if (got.size > 0)
            output_(std::string_view(readBuffer_.data(), got.size));
        if (got.closed) {
            outcome = ReadOutcome::Closed;
            break;
        }
        if (got.size == 0) {
            outcome = ReadOutcome::Drained;
            break;
        }
    }
    // What follows a burst may close the view that owns this connection.
    const QPointer<ProcessConnection> alive(this);
    burstEnd_(outcome == ReadOutcome::MayHaveMore);
    return alive ? outcome : ReadOutcome::OwnerGone;
}

pty::ReadResult ProcessConnection::nextOutput(Source source)
{
    const std::span<char> buffer(readBuffer_.data(), sliceBytes());
    const pty::ReadResult got = readAhead_->take(buffer);
    if (source == Source::ReadAhead || got.size > 0 || got.closed)
        return got;
    return process_.readAvailable(buffer);
}

void ProcessConnection::flushWrites()
{
    process_.flushPending();
    if (writeNotifier_)
        writeNotifier_->setEnabled(process_.hasPendingWrites());
}

void ProcessConnection::stopWatching()
{
    setFlooding(false);
    resumeReading_.stop();
    if (readAhead_)
        readAhead_->stop();
    // This may run inside a notifier's own signal, so the notifiers are disabled now (the master
    // may close next) and deleted once control returns to the event loop.
    for (std::unique_ptr<QSocketNotifier>* notifier : {&readNotifier_, &writeNotifier_}) {
        if (!*notifier)
            continue;
        (*notifier)->setEnabled(false);
        notifier->release()->deleteLater();
    }
}

void ProcessConnection::pollExitSoon()
{
    // The exit notifier fires once the child has ended; a poll is needed only without it.
    if (!exitNotifier_)
        exitPoll_.start(kEndingPollMs);
}

void ProcessConnection::pollExit()
{
    const std::optional<pty::ExitStatus> status = process_.pollExit();
    if (!status)
        return;
    exitPoll_.stop();
    if (exitNotifier_) {
        // This may run inside the notifier's own signal.
        exitNotifier_->setEnabled(false);
        exitNotifier_.release()->deleteLater();
    }
    // What the child wrote before it ended is shown before its end is reported.
    if (readNotifier_) {
        readAhead_->stop();
        if (readSlices(kMaxSlicesAtExit, kExitDrainBudgetNs, Source::ReadAheadThenMaster) ==
            ReadOutcome::OwnerGone) {
            return;
        }
    }
    // The terminal has no use once its child is gone; closing it also hangs up anything the child
    // left running on it.
    stopWatching();
    process_.terminate();
    exitReported_ = true;
    emit exited(status->code);
}

} // namespace hosted
