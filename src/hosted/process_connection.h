#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pty/launch_request.h"
#include "pty/pty_process.h"
#include "pty/read_ahead.h"

class QSocketNotifier;

namespace hosted {

/// Drives a child on a pseudo-terminal from the Qt event loop: takes its output, which a shared
/// reader thread reads ahead as soon as the kernel has it, in bounded slices so input and painting
/// are never starved; queues writes the pseudo-terminal cannot take yet, and reports the child's
/// end once it has been reaped. Everything but the reading ahead runs on the thread that owns the
/// object.
class ProcessConnection : public QObject {
    Q_OBJECT

public:
    /// Receives each chunk the child wrote, in order.
    using OutputSink = std::function<void(std::string_view chunk)>;
    /// Runs once after every burst of reads, before the event loop continues; `outputWaiting`
    /// when the burst ended with output still to take.
    using BurstEnd = std::function<void(bool outputWaiting)>;

    ProcessConnection(OutputSink output, BurstEnd burstEnd, QObject* parent = nullptr);
    ~ProcessConnection() override;

    /// False when a child was already started or no pseudo-terminal or process could be made.
    bool start(const pty::LaunchRequest& request);
    /// Whether a child was started and its end has not been reported yet.
    bool isRunning() const { return started_ && !exitReported_; }
    void write(std::string_view bytes);
    void resize(const pty::WindowSize& size);
    /// Closes the pseudo-terminal and sends SIGHUP and SIGTERM to the child's session; the end is
    /// still reported once reaped.
    void terminate();
    int masterFd() const { return process_.masterFd(); }
    pid_t childPid() const { return process_.childPid(); }
    std::optional<std::string> foregroundWorkingDirectory() const;
    /// Whether output has come in that the next burst will take.
    bool hasOutputWaiting() const { return readAhead_ && readAhead_->hasOutput(); }

signals:
    /// The child ended (see pty::ExitStatus for the code).
    void exited(std::optional<int> exitCode);

private:
    enum class ReadOutcome : uint8_t { Drained, MayHaveMore, Closed, OwnerGone };
    void readBurst();
    // Whether the last burst left output waiting: such connections share each loop turn.
    void setFlooding(bool flooding);
    // At the child's end, what the read-ahead left is followed by what the master still holds.
    enum class Source : uint8_t { ReadAhead, ReadAheadThenMaster };
    ReadOutcome readSlices(int maxSlices, qint64 budgetNs, Source source = Source::ReadAhead);
    pty::ReadResult nextOutput(Source source);
    void flushWrites();
    void stopWatching();
    void pollExitSoon();
    void pollExit();

    pty::PtyProcess process_;
    std::unique_ptr<pty::ReadAhead> readAhead_;
    OutputSink output_;
    BurstEnd burstEnd_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    std::unique_ptr<QSocketNotifier> exitNotifier_;
    QTimer exitPoll_;
    QTimer resumeReading_; // a flood waiting for the next read window
    quint64 readInWindow_ = 0;
    std::string readBuffer_;
    bool started_ = false;
    bool exitReported_ = false;
    bool flooding_ = false;
};

} // namespace hosted
