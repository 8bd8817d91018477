// Reading pseudo-terminals ahead on the shared thread: every byte in order with the end after
// the last, a bounded buffer for a child nobody keeps up with, and a master left alone once
// stopped.
#include "pty/read_ahead.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pty/output_buffer.h"
#include "pty_test_helpers.h"

namespace {

using namespace pty_test;
using Clock = std::chrono::steady_clock;

// Takes output as it comes, `sliceBytes` at a time, until the end is taken or time is up.
// Carriage returns removed. `ended` tells which.
std::string takeUntilEnd(pty::ReadAhead& readAhead, std::size_t sliceBytes, bool& ended)
{
    const auto deadline = Clock::now() + 20s;
    std::string output;
    std::vector<char> slice(sliceBytes);
    ended = false;
    while (!ended && Clock::now() < deadline) {
        pollfd wake{readAhead.wakeFd(), POLLIN, 0};
        poll(&wake, 1, 100);
        const pty::ReadResult got = readAhead.take(slice);
        std::copy_if(slice.begin(), slice.begin() + std::ptrdiff_t(got.size),
            std::back_inserter(output), [](char c) { return c != '\r'; });
        ended = got.closed;
    }
    return output;
}

std::string numberLines(int last)
{
    std::string lines;
    for (int number = 1; number <= last; ++number)
        lines += std::to_string(number) + "\n";
    return lines;
}

// The bytes a process has written so far, as the kernel counts them.
std::size_t bytesWritten(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    std::size_t value = 0;
    while (io >> key >> value) {
        if (key == "wchar:")
            return value;
    }
    return 0;
}

TEST(OutputBuffer, GivesBackWhatItGotInOrderAcrossBlocks)
{
    struct Case {
        const char* name;
        std::size_t appendBytes;
        std::size_t takeBytes;
    };
    const Case cases[] = {
        {"small pieces, taken smaller", 1000, 333},
        {"pieces larger than a block", 3 * pty::OutputBuffer::kBlockBytes + 17, 70000},
        {"taken in one", 4096, 10 * pty::OutputBuffer::kBlockBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pty::OutputBuffer buffer;
        std::string expected;
        for (int piece = 0; piece < 12; ++piece) {
            const std::string bytes(c.appendBytes, char('a' + piece));
            buffer.append(bytes);
            expected += bytes;
        }
        EXPECT_EQ(buffer.size(), expected.size());
        std::string taken;
        std::vector<char> out(c.takeBytes);
        while (const std::size_t count = buffer.take(out))
            taken.append(out.data(), count);
        EXPECT_EQ(taken, expected);
        EXPECT_TRUE(buffer.empty());
    }
}

TEST(ReadAhead, DeliversEveryByteInOrderAndTheEndAfterTheLast)
{
    struct Case {
        const char* name;
        std::string script;
        std::string expected;
        std::size_t sliceBytes;
    };
    const Case cases[] = {
        {"many short lines", "seq 1 100000", numberLines(100000), 64 * 1024},
        {"taken in small slices", "seq 1 20000", numberLines(20000), 777},
        {"a few bytes and an end at once", "printf abc", "abc", 64 * 1024},
        {"nothing at all", "exit 0", "", 64 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pty::PtyProcess process;
        ASSERT_TRUE(process.start(shellRequest(c.script)));
        const std::unique_ptr<pty::ReadAhead> readAhead = pty::ReadAhead::start(process.masterFd());
        ASSERT_TRUE(readAhead);
        bool ended = false;
        const std::string output = takeUntilEnd(*readAhead, c.sliceBytes, ended);
        EXPECT_TRUE(ended);
        EXPECT_EQ(output.size(), c.expected.size());
        EXPECT_TRUE(output == c.expected);
        // The end stays reported.
        std::vector<char> slice(16);
        EXPECT_TRUE(readAhead->take(slice).closed);
        EXPECT_EQ(waitForExit(process), pty::ExitStatus{0});
    }
}

TEST(ReadAhead, AChildNobodyKeepsUpWithWaitsOnAFullBuffer)
{
    // Far more than the buffer may hold, written as fast as the child can.
    constexpr std::size_t kTotal = 24 * pty::ReadAhead::kHighWaterBytes;
    pty::PtyProcess process;
    ASSERT_TRUE(
        process.start(shellRequest("exec head -c " + std::to_string(kTotal) + " /dev/zero")));
    const std::unique_ptr<pty::ReadAhead> readAhead = pty::ReadAhead::start(process.masterFd());
    ASSERT_TRUE(readAhead);

    // Nothing is taken: the child fills the buffer and the pseudo-terminal, then waits.
    std::size_t written = 0;
    for (int look = 0; look < 20; ++look) {
        std::this_thread::sleep_for(50ms);
        const std::size_t now = bytesWritten(process.childPid());
        if (look > 4 && now == written)
            break;
        written = now;
    }
    EXPECT_GT(written, pty::ReadAhead::kLowWaterBytes);
    // The buffer, one read beyond its mark, and what the kernel itself holds.
    EXPECT_LT(written, pty::ReadAhead::kHighWaterBytes + 512 * 1024);

    // Taken, the reading resumes, and everything comes, in full.
    bool ended = false;
    const std::string output = takeUntilEnd(*readAhead, 64 * 1024, ended);
    EXPECT_TRUE(ended);
    EXPECT_EQ(output.size(), kTotal);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\0'), std::ptrdiff_t(kTotal));
}

TEST(ReadAhead, AfterStopTheMasterIsLeftToItsOwner)
{
    pty::PtyProcess process;
    ASSERT_TRUE(process.start(shellRequest("stty -echo; echo ready; read word; echo got-$word")));
    const std::unique_ptr<pty::ReadAhead> readAhead = pty::ReadAhead::start(process.masterFd());
    ASSERT_TRUE(readAhead);
    std::string output;
    std::vector<char> slice(4096);
    const auto deadline = Clock::now() + 10s;
    while (output.find("ready\r\n") == std::string::npos && Clock::now() < deadline) {
        pollfd wake{readAhead->wakeFd(), POLLIN, 0};
        poll(&wake, 1, 100);
        const pty::ReadResult got = readAhead->take(slice);
        output.append(slice.data(), got.size);
    }
    ASSERT_EQ(output, "ready\r\n");

    readAhead->stop();
    process.write("word\n");
    // What comes after the stop stays in the pseudo-terminal for whoever reads the master.
    std::string direct;
    ASSERT_TRUE(readUntilContains(process, direct, "got-word\n"));
    EXPECT_EQ(direct, "got-word\n");
    const pty::ReadResult got = readAhead->take(slice);
    EXPECT_EQ(got.size, 0u);
    EXPECT_FALSE(got.closed);
}

} // namespace
