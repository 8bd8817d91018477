#pragma once

#include <optional>

class QKeyEvent;

namespace hosted {

/// What a zoom key asks for: Ctrl+plus (or Ctrl+=) one step larger, Ctrl+minus one step smaller,
/// Ctrl+0 back to the saved size. The keypad's keys count too.
struct ZoomKey {
    enum class Kind { Step, Reset };
    Kind kind = Kind::Step;
    int steps = 0;
    bool operator==(const ZoomKey&) const = default;
};

/// The zoom `event` asks for, or nothing when it is not a zoom key.
std::optional<ZoomKey> zoomKeyOf(const QKeyEvent& event);

} // namespace hosted
