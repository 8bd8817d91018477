#include "headless_host.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tools {

namespace {

// Each read is fed at once, so the writer refills the kernel's buffer while the core parses.
constexpr std::size_t kReadBufferSize = 1 << 16;
// How often the child's end is checked for while its output is quiet.
constexpr int kExitCheckIntervalMs = 20;

} // namespace

HeadlessHost::HeadlessHost(int columns, int rows, int64_t scrollbackLimit)
    : terminal_(columns, rows, scrollbackLimit), buffer_(kReadBufferSize)
{
    terminal_.setListener(this);
}

HeadlessHost::~HeadlessHost() { terminal_.setListener(nullptr); }

bool HeadlessHost::start(pty::LaunchRequest request)
{
    request.size.columns = std::uint16_t(terminal_.columns());
    request.size.rows = std::uint16_t(terminal_.rows());
    return process_.start(request);
}

void HeadlessHost::reply(std::string_view bytes) { process_.write(bytes); }

bool HeadlessHost::feedAvailableOutput()
{
    for (;;) {
        const pty::ReadResult result = process_.readAvailable(buffer_);
        if (result.size > 0)
            terminal_.feed(std::string_view(buffer_.data(), result.size));
        if (result.closed)
            return false;
        if (result.size == 0)
            return true;
    }
}

bool HeadlessHost::forwardInput(int inputFd)
{
    ssize_t got;
    do {
        got = ::read(inputFd, buffer_.data(), buffer_.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0)
        return false;
    process_.write(std::string_view(buffer_.data(), std::size_t(got)));
    return true;
}

pty::ExitStatus HeadlessHost::run(int inputFd)
{
    bool outputOpen = true;
    while (outputOpen) {
        pollfd watched[2] = {
            {process_.masterFd(), short(POLLIN | (process_.hasPendingWrites() ? POLLOUT : 0)), 0},
            {inputFd, POLLIN, 0},
        };
        if (poll(watched, 2, kExitCheckIntervalMs) < 0 && errno != EINTR)
            break;
        if (watched[0].revents & POLLOUT)
            process_.flushPending();
        if (watched[0].revents & (POLLIN | POLLHUP | POLLERR))
            outputOpen = feedAvailableOutput();
        if (watched[1].revents && !forwardInput(inputFd))
            inputFd = -1;
        // A child may end while something it started keeps the terminal open; its end is the end.
        if (outputOpen && process_.pollExit()) {
            feedAvailableOutput();
            break;
        }
    }
    for (;;) {
        if (const std::optional<pty::ExitStatus> status = process_.pollExit())
            return *status;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace tools
