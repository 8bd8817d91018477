#include "pty/read_ahead.h"

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <errno.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "pty/output_buffer.h"
#include "pty/unique_fd.h"

namespace pty {

namespace {

// The ready masters share kTurnBytes a turn, each reading until it has its share or nothing
// more waits; the kernel hands a pseudo-terminal's output over a few KiB a read, so with many
// floods each gets one read a turn. A lone flood is read in large pieces: fewer turns, and fewer
// wake-ups of the one who takes the output.
constexpr std::size_t kTurnBytes = 64 * 1024;
constexpr int kEventsPerWait = 64;
constexpr uint64_t kStopKey = 0;

void raise(int eventFd)
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof one);
}

void lower(int eventFd)
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(eventFd, &count, sizeof count);
}

} // namespace

struct ReadAhead::Channel {
    Channel(int fd, uint64_t key, UniqueFd wake) : masterFd(fd), key(key), wake(std::move(wake)) {}

    const int masterFd;
    const uint64_t key;
    const UniqueFd wake; // an eventfd, raised while output or its end waits to be taken

    // Held while the thread reads the master and while anyone changes whether it is read, so that
    // once stop() returned the master is never read again.
    std::mutex readMutex;
    bool reading = true; // until stop()
    bool watched = false; // in the thread's epoll set

    std::mutex bufferMutex;
    OutputBuffer buffer;
    bool ended = false; // the master reported its end after what the buffer holds
    bool full = false; // left out of the epoll set until the buffer is down to the low mark
};

class ReadAhead::Thread {
public:
    // The one thread of every ReadAhead that exists; it ends with the last of them.
    static std::shared_ptr<Thread> shared();

    Thread(UniqueFd epoll, UniqueFd stop)
        : epoll_(std::move(epoll)), stop_(std::move(stop)), thread_([this] { run(); })
    {}
    ~Thread()
    {
        raise(stop_.get());
        thread_.join();
    }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    std::shared_ptr<Channel> add(int masterFd);
    void remove(const Channel& channel);
    // These two need the channel's readMutex held.
    void watch(Channel& channel);
    void unwatch(Channel& channel);

private:
    void run();
    void readInto(Channel& channel, std::span<char> scratch, std::size_t share);

    UniqueFd epoll_;
    UniqueFd stop_;
    std::mutex channelsMutex_;
    std::unordered_map<uint64_t, std::shared_ptr<Channel>> channels_;
    uint64_t nextKey_ = kStopKey + 1;
    std::thread thread_; // last: it runs on the members above
};

std::shared_ptr<ReadAhead::Thread> ReadAhead::Thread::shared()
{
    static std::mutex mutex;
    static std::weak_ptr<Thread> current;
    const std::lock_guard lock(mutex);
    if (std::shared_ptr<Thread> thread = current.lock())
        return thread;
    UniqueFd epoll(epoll_create1(EPOLL_CLOEXEC));
    UniqueFd stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!epoll || !stop)
        return nullptr;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kStopKey;
    if (epoll_ctl(epoll.get(), EPOLL_CTL_ADD, stop.get(), &event) != 0)
        return nullptr;
    std::shared_ptr<Thread> thread = std::make_shared<Thread>(std::move(epoll), std::move(stop));
    current = thread;
    return thread;
}

std::shared_ptr<ReadAhead::Channel> ReadAhead::Thread::add(int masterFd)
{
    UniqueFd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake)
        return nullptr;
    std::shared_ptr<Channel> channel;
    {
        const std::lock_guard lock(channelsMutex_);
        channel = std::make_shared<Channel>(masterFd, nextKey_++, std::move(wake));
        channels_.emplace(channel->key, channel);
    }
    const std::lock_guard lock(channel->readMutex);
    watch(*channel);
    if (!channel->watched) {
        remove(*channel);
        return nullptr;
    }
    return channel;
}

void ReadAhead::Thread::remove(const Channel& channel)
{
    const std::lock_guard lock(channelsMutex_);
    channels_.erase(channel.key);
}

void ReadAhead::Thread::watch(Channel& channel)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = channel.key;
    channel.watched = epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, channel.masterFd, &event) == 0;
}

// Off the set rather than with no events: a master whose other side is gone reports a hang-up
// whatever it is asked for.
void ReadAhead::Thread::unwatch(Channel& channel)
{
    if (channel.watched)
        epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, channel.masterFd, nullptr);
    channel.watched = false;
}

void ReadAhead::Thread::run()
{
    pthread_setname_np(pthread_self(), "pty reader");
    std::vector<char> scratch(kTurnBytes);
    std::array<epoll_event, kEventsPerWait> events{};
    std::vector<std::shared_ptr<Channel>> ready;
    for (;;) {
        const int count = epoll_wait(epoll_.get(), events.data(), int(events.size()), -1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return;
        ready.clear();
        {
            const std::lock_guard lock(channelsMutex_);
            for (int index = 0; index < count; ++index) {
                const uint64_t key = events[size_t(index)].data.u64;
                if (key == kStopKey)
                    return;
                if (const auto found = channels_.find(key); found != channels_.end())
                    ready.push_back(found->second);
            }
        }
        // A terminal whose output has all been taken is read first: the echo of a key in an idle
        // terminal does not wait behind the floods of the others.
        std::stable_partition(ready.begin(), ready.end(), [](const std::shared_ptr<Channel>& c) {
            const std::lock_guard lock(c->bufferMutex);
            return c->buffer.empty();
        });
        for (const std::shared_ptr<Channel>& channel : ready)
            readInto(*channel, scratch, kTurnBytes / ready.size());
    }
}

void ReadAhead::Thread::readInto(Channel& channel, std::span<char> scratch, std::size_t share)
{
    const std::lock_guard readLock(channel.readMutex);
    if (!channel.reading || !channel.watched)
        return;
    ReadResult got;
    do {
        const ReadResult more = readMaster(channel.masterFd, scratch.subspan(got.size));
        if (more.size == 0 && !more.closed)
            break;
        got.size += more.size;
        got.closed = more.closed;
    } while (got.size < share && !got.closed);
    if (got.size == 0 && !got.closed)
        return;
    bool full = false;
    {
        const std::lock_guard bufferLock(channel.bufferMutex);
        if (channel.buffer.empty())
            raise(channel.wake.get());
        channel.buffer.append(std::string_view(scratch.data(), got.size));
        channel.ended = got.closed;
        full = !got.closed && channel.buffer.size() >= kHighWaterBytes;
        channel.full = full;
    }
    if (got.closed || full)
        unwatch(channel);
}

std::unique_ptr<ReadAhead> ReadAhead::start(int masterFd)
{
    std::shared_ptr<Thread> thread = Thread::shared();
    if (!thread)
        return nullptr;
    std::shared_ptr<Channel> channel = thread->add(masterFd);
    if (!channel)
        return nullptr;
    return std::unique_ptr<ReadAhead>(new ReadAhead(std::move(thread), std::move(channel)));
}

ReadAhead::ReadAhead(std::shared_ptr<Thread> thread, std::shared_ptr<Channel> channel)
    : thread_(std::move(thread)), channel_(std::move(channel))
{}

ReadAhead::~ReadAhead() { stop(); }

int ReadAhead::wakeFd() const { return channel_->wake.get(); }

ReadResult ReadAhead::take(std::span<char> buffer)
{
    Channel& channel = *channel_;
    ReadResult result;
    bool resume = false;
    {
        const std::lock_guard bufferLock(channel.bufferMutex);
        result.size = channel.buffer.take(buffer);
        if (channel.buffer.empty()) {
            result.closed = channel.ended;
            if (!channel.ended)
                lower(channel.wake.get());
        }
        resume = channel.full && channel.buffer.size() <= kLowWaterBytes;
        if (resume)
            channel.full = false;
    }
    if (resume) {
        // The thread may be taking the master off its set right now; this waits for that.
        const std::lock_guard readLock(channel.readMutex);
        if (channel.reading && !channel.watched)
            thread_->watch(channel);
    }
    return result;
}

bool ReadAhead::hasOutput() const
{
    const std::lock_guard bufferLock(channel_->bufferMutex);
    return !channel_->buffer.empty() || channel_->ended;
}

void ReadAhead::stop()
{
    {
        const std::lock_guard readLock(channel_->readMutex);
        if (!channel_->reading)
            return;
        channel_->reading = false;
        thread_->unwatch(*channel_);
    }
    thread_->remove(*channel_);
}

} // namespace pty
