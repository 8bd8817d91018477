/*
 * Turns X11 colour strings into 8-bit RGB values and formats such values for replies.
 * parseX11Color chooses a route by prefix: a leading "#" means bare hex digits, "rgb:" means hex
 * fields, and the other known space names take three decimal numbers that deviceColor converts.
 * The helpers return nullopt at the first malformed part and their callers pass it on, so a
 * half-parsed colour never comes out.
 */
#include "terminal/x11_color.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "terminal/device_independent_color.h"

namespace term {

namespace {

std::optional<unsigned> hexValue(std::string_view digits)
{
    // Four digits keep the value within 16 bits, which parseHash's shift and parseRgb's
    // multiplication rely on. Rejecting an empty field also keeps parseRgb from dividing by a
    // maximum of zero.
    if (digits.empty() || digits.size() > 4)
        return std::nullopt;
    unsigned value = 0;
    for (char c : digits) {
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * 16 + d;
    }
    return value;
}

// The screen keeps eight bits of each 16-bit X colour value: the high byte.
uint8_t eightBits(unsigned sixteen) { return uint8_t(sixteen >> 8); }

// Only `a` is folded to lower case, so `b` must already be lower case, as "rgb" and the names in
// kSpaces are.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (c != b[i])
            return false;
    }
    return true;
}

// "#rgb" … "#rrrrggggbbbb": X shifts the digits to the top of 16 bits (#fff is f000), it does
// not scale them.
std::optional<Rgb> parseHash(std::string_view hex)
{
    // Zero is a multiple of three, so an empty string needs its own test.
    if (hex.empty() || hex.size() % 3 != 0 || hex.size() > 12)
        return std::nullopt;
    const size_t n = hex.size() / 3;
    std::array<uint8_t, 3> channels{};
    for (size_t i = 0; i < 3; ++i) {
        auto value = hexValue(hex.substr(i * n, n));
        if (!value)
            return std::nullopt;
        // For "#fff", n is 1 and 0xf << 12 gives 0xf000, whose high byte is 0xf0; with four digits
        // the shift is zero.
        channels[i] = eightBits(*value << (16 - 4 * n));
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

// Splits "a/b/c" into its three fields.
std::optional<std::array<std::string_view, 3>> threeFields(std::string_view text)
{
    std::array<std::string_view, 3> fields;
    for (size_t i = 0; i < 3; ++i) {
        size_t slash = text.find('/');
        // The first two fields must be followed by a slash and the third must not, so both "a/b"
        // and "a/b/c/d" are refused.
        if ((i < 2) != (slash != std::string_view::npos))
            return std::nullopt;
        fields[i] = text.substr(0, slash);
        text = i < 2 ? text.substr(slash + 1) : std::string_view();
    }
    return fields;
}

// "rgb:r/g/b" with 1–4 hex digits a channel, scaled to 16 bits.
std::optional<Rgb> parseRgb(std::string_view text)
{
    auto fields = threeFields(text);
    if (!fields)
        return std::nullopt;
    std::array<uint8_t, 3> channels{};
    for (size_t i = 0; i < 3; ++i) {
        auto value = hexValue((*fields)[i]);
        if (!value)
            return std::nullopt;
        unsigned max = (1u << (4 * (*fields)[i].size())) - 1;
        // The digit "8" gives 8 * 65535 / 15 = 0x8888 and so 0x88. Multiplying first keeps the
        // precision, and the largest product, 0xFFFF * 0xFFFF, still fits in 32 unsigned bits.
        channels[i] = eightBits(*value * 0xFFFFu / max);
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

std::optional<double> number(std::string_view text)
{
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` refuses trailing characters, as in "1.5x".
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<Rgb> parseX11Color(std::string_view text)
{
    if (text.starts_with("#"))
        return parseHash(text.substr(1));
    size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view space = text.substr(0, colon);
    std::string_view values = text.substr(colon + 1);
    if (equalsIgnoringCase(space, "rgb"))
        return parseRgb(values);
    auto fields = threeFields(values);
    if (!fields)
        return std::nullopt;
    auto a = number((*fields)[0]), b = number((*fields)[1]), c = number((*fields)[2]);
    if (!a || !b || !c)
        return std::nullopt;
    constexpr std::pair<std::string_view, ColorSpace> kSpaces[] = {
        {"rgbi", ColorSpace::RgbIntensity},
        {"ciexyz", ColorSpace::CieXyz},
        {"cieuvy", ColorSpace::CieUvY},
        {"ciexyy", ColorSpace::CieXyY},
        {"cielab", ColorSpace::CieLab},
        {"cieluv", ColorSpace::CieLuv},
        {"tekhvc", ColorSpace::TekHvc},
    };
    for (auto [name, colorSpace] : kSpaces) {
        if (equalsIgnoringCase(space, name))
            return deviceColor(colorSpace, *a, *b, *c);
    }
    return std::nullopt;
}

// Each byte is written twice, so 0xf0 becomes f0f0 and parseRgb reads the same byte back.
std::string formatX11Color(Rgb color)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "rgb:%02x%02x/%02x%02x/%02x%02x", color.red, color.red,
        color.green, color.green, color.blue, color.blue);
    return buffer;
}

} // namespace term
