#include "terminal/base64.h"
#include "terminal/control_dispatcher.h"

namespace term {

namespace {
constexpr size_t kMaxClipboardBytes = 1024 * 1024;
} // namespace

void ControlDispatcher::clipboardOsc(std::string_view rest)
{
    // OSC 52 ; targets ; base64 data. "?" would read the clipboard back: programs may set it,
    // never read it. Text that is not base64, or larger than 1 MiB, is ignored.
    size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos || !listener_)
        return;
    std::string_view targets = rest.substr(0, semicolon);
    std::string_view data = rest.substr(semicolon + 1);
    if (data == "?")
        return;
    // "c" is the clipboard, "p" the primary selection; "s" (and no target, which xterm reads as
    // "s") is the selection programs mean when they copy, so it goes to the clipboard.
    bool clipboard = targets.empty();
    bool primary = false;
    for (char target : targets) {
        clipboard |= target == 'c' || target == 's';
        primary |= target == 'p';
    }
    if (!clipboard && !primary)
        return;
    if (std::optional<std::string> text = decodeBase64(data, kMaxClipboardBytes))
        listener_->clipboardWriteRequested(*text, clipboard, primary);
}

} // namespace term
