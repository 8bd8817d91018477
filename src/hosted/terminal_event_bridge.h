#pragma once

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

#include "terminal/listener.h"

class HostedTerminalView;

namespace hosted {

/// Receives the emulator's events while it is fed. Replies go to the child at once; the events
/// for the view's receivers wait until the output has been processed, so a receiver that calls
/// back into the view never finds the emulator in the middle of a feed.
class TerminalEventBridge : public term::Listener {
public:
    explicit TerminalEventBridge(HostedTerminalView& view) : view_(view) {}

    /// Delivers the events collected since the last call, in the order they happened.
    void deliverPending();

    void titleChanged(std::string_view title) override;
    void workingDirectoryChanged(std::string_view text) override;
    void bell() override;
    void reply(std::string_view bytes) override;
    void clipboardWriteRequested(
        std::string_view text, bool clipboard, bool primarySelection) override;
    void pointerShapeChanged(std::string_view name) override;

private:
    HostedTerminalView& view_;
    std::vector<std::function<void()>> pending_;
};

} // namespace hosted
