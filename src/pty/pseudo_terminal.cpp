/*
 * Opens the master, unlocks its slave, opens that by name and configures both sides. The size and
 * input mode helpers work on a bare descriptor, so they also serve a terminal already in use.
 */
#include "pty/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace pty {

namespace {

bool makeNonBlocking(int fd)
{
    // F_SETFL replaces the status flags as a whole, so the current ones are read first and kept.
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The line discipline then erases a whole UTF-8 character on backspace in canonical mode.
void markUtf8(int fd)
{
    termios attributes{};
    if (tcgetattr(fd, &attributes) != 0)
        return;
    attributes.c_iflag |= IUTF8;
    tcsetattr(fd, TCSANOW, &attributes);
}

} // namespace

std::optional<PseudoTerminal> openPseudoTerminal(const WindowSize& size)
{
    PseudoTerminal terminal;
    // O_NOCTTY keeps the terminal from becoming this process's own controlling terminal; the child
    // claims it later through the slave.
    terminal.master = UniqueFd(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!terminal.master)
        return std::nullopt;
    const int master = terminal.master.get();
    char slaveName[128];
    // The slave cannot be opened before unlockpt has succeeded.
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, slaveName, sizeof slaveName) != 0) {
        return std::nullopt;
    }
    terminal.slave = UniqueFd(open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!terminal.slave || !makeNonBlocking(master) || !setWindowSize(master, size)) {
        return std::nullopt;
    }
    // Best effort: a failure here only affects line editing, so the terminal is still returned.
    markUtf8(terminal.slave.get());
    return terminal;
}

bool setWindowSize(int fd, const WindowSize& size)
{
    winsize kernelSize{};
    kernelSize.ws_col = size.columns;
    kernelSize.ws_row = size.rows;
    kernelSize.ws_xpixel = size.pixelWidth;
    kernelSize.ws_ypixel = size.pixelHeight;
    return ioctl(fd, TIOCSWINSZ, &kernelSize) == 0;
}

std::optional<bool> isCanonicalInputMode(int fd)
{
    termios attributes{};
    if (fd < 0 || tcgetattr(fd, &attributes) != 0)
        return std::nullopt;
    return (attributes.c_lflag & ICANON) != 0;
}

} // namespace pty
