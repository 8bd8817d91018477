#pragma once

#include <vector>

#include "pty/pty_process.h"
#include "terminal/listener.h"
#include "terminal/terminal.h"

namespace tools {

/// A terminal with a child on a pseudo-terminal and no window: the child's output goes into the
/// emulator core, and the core's replies to the child's queries go back to the child.
class HeadlessHost : private term::Listener {
public:
    HeadlessHost(int columns, int rows, int64_t scrollbackLimit);
    ~HeadlessHost() override;

    /// Starts the child at the terminal's size (the request's size is replaced).
    bool start(pty::LaunchRequest request);
    /// Runs until the child has ended and its output is read, sending what arrives on `inputFd`
    /// (-1 for none) to the child as typed input.
    pty::ExitStatus run(int inputFd);

    const term::Terminal& terminal() const { return terminal_; }

private:
    void reply(std::string_view bytes) override;
    // Reads and feeds everything available now, chunk by chunk; false once the child's side is closed.
    bool feedAvailableOutput();
    // Copies what the input descriptor has to the child; false at its end.
    bool forwardInput(int inputFd);

    term::Terminal terminal_;
    pty::PtyProcess process_;
    std::vector<char> buffer_;
};

} // namespace tools
