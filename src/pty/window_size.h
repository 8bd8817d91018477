#pragma once

#include <cstdint>

namespace pty {

/// The terminal size in cells, and the text area's size in pixels (0 when unknown).
struct WindowSize {
    std::uint16_t columns = 80;
    std::uint16_t rows = 24;
    std::uint16_t pixelWidth = 0;
    std::uint16_t pixelHeight = 0;

    bool operator==(const WindowSize&) const = default;
};

} // namespace pty
