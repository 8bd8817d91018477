// pty-bare-reader: runs a command on a pseudo-terminal and only reads the master until the
// command ends. The speed of the kernel's pseudo-terminal alone, to compare a terminal with.

#include <poll.h>

#include <array>
#include <cstdlib>
#include <iostream>
#include <string>

#include "pty/pty_process.h"

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] != '/') {
        std::cerr << "usage: pty-bare-reader /PATH/TO/COMMAND [ARGUMENT...]\n";
        return 2;
    }
    pty::LaunchRequest request;
    request.executable = argv[1];
    request.arguments.assign(argv + 2, argv + argc);
    for (char** entry = environ; *entry; ++entry)
        request.environment.emplace_back(*entry);
    request.size = {130, 40, 0, 0};
    pty::PtyProcess process;
    if (!process.start(request))
        return 1;

    std::array<char, 1 << 16> buffer;
    std::size_t total = 0;
    for (;;) {
        const pty::ReadResult result = process.readAvailable(buffer);
        total += result.size;
        if (result.closed)
            break;
        if (result.size == 0) {
            // Drained: the end may have come while something the command started holds the terminal.
            if (process.pollExit())
                break;
            pollfd readable{process.masterFd(), POLLIN, 0};
            poll(&readable, 1, 20);
        }
    }
    std::cerr << "pty-bare-reader: " << total << " bytes\n";
    return 0;
}
