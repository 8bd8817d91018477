#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace term {

inline bool isPrintableAscii(uint8_t byte) { return uint8_t(byte - 0x20) < 0x5F; }

// The end of the run of printable ASCII that starts at p, tested eight bytes at a time: with
// the high bits cleared no byte can carry into its neighbour, so adding 1 sets a byte's high
// bit exactly for DEL, and adding 0x60 leaves it clear exactly for a C0 control.
inline const char* printableAsciiEnd(const char* p, const char* end)
{
    constexpr uint64_t kOnes = 0x0101010101010101;
    constexpr uint64_t kHighBits = 0x8080808080808080;
    while (end - p >= 8) {
        uint64_t bytes;
        std::memcpy(&bytes, p, sizeof bytes);
        uint64_t low = bytes & ~kHighBits;
        uint64_t stops = (bytes | (low + kOnes) | ~(low + 0x60 * kOnes)) & kHighBits;
        if (stops != 0) {
            int bit = std::endian::native == std::endian::little ? std::countr_zero(stops)
                                                                 : std::countl_zero(stops);
            return p + bit / 8;
        }
        p += 8;
    }
    while (p < end && isPrintableAscii(uint8_t(*p)))
        ++p;
    return p;
}

} // namespace term
