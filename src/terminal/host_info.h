#pragma once

namespace term {

/// What only the host knows and some reports need.
struct HostInfo {
    int cellPixelWidth = 0;
    int cellPixelHeight = 0;
};

} // namespace term
