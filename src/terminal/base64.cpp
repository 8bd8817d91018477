/*
 * Turns base64 text into bytes in one pass over a 256-entry lookup table built at compile time,
 * checking padding, length and the size limit before it allocates.
 */
#include "terminal/base64.h"

#include <array>
#include <cstdint>

namespace term {

namespace {

constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> makeDecodeTable()
{
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < alphabet.size(); ++i)
        table[uint8_t(alphabet[i])] = int8_t(i);
    return table;
}

constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

} // namespace

std::optional<std::string> decodeBase64(std::string_view text, size_t maxDecoded)
{
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    // Padding is optional, but once present it must complete a group of four: "TQ" and "TQ=="
    // pass, "TQ=" fails.
    if (padding > 0 && text.size() % 4 != 0)
        return std::nullopt;
    text.remove_suffix(padding);
    if (text.size() % 4 == 1)
        return std::nullopt; // a single leftover symbol carries less than one byte
    // Worked out from the length alone, before any decoding: seven symbols give 1 * 3 + 2 = 5
    // bytes.
    if (text.size() / 4 * 3 + (text.size() % 4 == 0 ? 0 : text.size() % 4 - 1) > maxDecoded)
        return std::nullopt;

    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int bitCount = 0;
    for (char c : text) {
        int8_t value = kDecode[uint8_t(c)];
        if (value == kInvalid)
            return std::nullopt;
        // For "TQ", 19 and 16 give 1232 with 12 bits held; shifting out 4 leaves 77, 'M', and the
        // last 4 bits are dropped.
        bits = (bits << 6) | uint32_t(value);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(char((bits >> bitCount) & 0xFF));
        }
    }
    return out;
}

} // namespace term
