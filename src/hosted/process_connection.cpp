#include "hosted/process_connection.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>

namespace hosted {

namespace {
// One read takes at most this much; a burst ends after a few of them or a few milliseconds, so
// a flood of output still leaves the event loop room for keys, clicks and painting.
constexpr std::size_t kReadSliceBytes = 64 * 1024;
constexpr int kMaxSlicesPerBurst = 16;
constexpr qint64 kBurstBudgetNs = 4'000'000;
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
}

ProcessConnection::~ProcessConnection() { stopWatching(); }

bool ProcessConnection::start(const pty::LaunchRequest& request)
{
    if (started_ || !process_.start(request))
        return false;
    started_ = true;
    readNotifier_ = std::make_unique<QSocketNotifier>(process_.masterFd(), QSocketNotifier::Read);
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
    if (readSlices(kMaxSlicesPerBurst, kBurstBudgetNs) == ReadOutcome::Closed) {
        stopWatching();
        pollExitSoon();
    }
}

ProcessConnection::ReadOutcome ProcessConnection::readSlices(int maxSlices, qint64 budgetNs)
{
    QElapsedTimer clock;
    clock.start();
    ReadOutcome outcome = ReadOutcome::MayHaveMore;
    for (int slice = 0; slice < maxSlices && clock.nsecsElapsed() < budgetNs; ++slice) {
        const pty::ReadResult got = process_.readAvailable(readBuffer_);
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
    burstEnd_();
    return alive ? outcome : ReadOutcome::OwnerGone;
}

void ProcessConnection::flushWrites()
{
    process_.flushPending();
    if (writeNotifier_)
        writeNotifier_->setEnabled(process_.hasPendingWrites());
}

void ProcessConnection::stopWatching()
{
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
    if (readNotifier_ &&
        readSlices(kMaxSlicesAtExit, kExitDrainBudgetNs) == ReadOutcome::OwnerGone) {
        return;
    }
    // The terminal has no use once its child is gone; closing it also hangs up anything the child
    // left running on it.
    stopWatching();
    process_.terminate();
    exitReported_ = true;
    emit exited(status->code);
}

} // namespace hosted
