#pragma once

#include <array>
#include <cstdint>

namespace term {

/// A finished escape, CSI or DCS sequence: private leader, intermediates, final byte and
/// parameters, as the parser collected them.
struct Sequence {
    static constexpr int kMaxParams = 32;
    static constexpr int kMaxIntermediates = 2;
    static constexpr uint32_t kMaxParamValue = 65535;

    char leader = 0; ///< '?', '>', '<', '=' or 0
    std::array<char, kMaxIntermediates> intermediates{};
    int intermediateCount = 0;
    char finalByte = 0;
    std::array<uint16_t, kMaxParams> params{};
    int paramCount = 0;
    /// Bit i set: parameter i+1 is a colon-separated sub-parameter of parameter i.
    uint32_t subParamMask = 0;

    /// Parameter i, or fallback when it is absent or 0 (the ECMA-48 default rule).
    int param(int i, int fallback) const
    {
        return i < paramCount && params[size_t(i)] != 0 ? params[size_t(i)] : fallback;
    }
    /// The single intermediate byte, or 0 (also 0 when there are several).
    char intermediate() const { return intermediateCount == 1 ? intermediates[0] : 0; }
    /// Whether parameter i is followed by a colon sub-parameter.
    bool hasSubParam(int i) const { return i < 31 && (subParamMask >> i) & 1; }
};

} // namespace term
