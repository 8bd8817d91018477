#include "terminal/x11_color.h"

#include <cstdio>

namespace term {

namespace {

std::optional<unsigned> hexValue(std::string_view digits)
{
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

// Scales an n-digit hex channel to 8 bits, as XParseColor does.
std::optional<uint8_t> channel(std::string_view digits)
{
    auto value = hexValue(digits);
    if (!value)
        return std::nullopt;
    unsigned max = (1u << (4 * digits.size())) - 1;
    return uint8_t((*value * 255 + max / 2) / max);
}

} // namespace

std::optional<Rgb> parseX11Color(std::string_view text)
{
    std::string_view parts[3];
    if (text.starts_with("rgb:")) {
        std::string_view rest = text.substr(4);
        for (int i = 0; i < 3; ++i) {
            size_t slash = rest.find('/');
            if ((i < 2) != (slash != std::string_view::npos))
                return std::nullopt;
            parts[i] = rest.substr(0, slash);
            rest = i < 2 ? rest.substr(slash + 1) : std::string_view();
        }
    } else if (text.starts_with("#")) {
        std::string_view hex = text.substr(1);
        if (hex.empty() || hex.size() % 3 != 0 || hex.size() > 12)
            return std::nullopt;
        size_t n = hex.size() / 3;
        for (size_t i = 0; i < 3; ++i)
            parts[i] = hex.substr(i * n, n);
    } else {
        return std::nullopt;
    }
    auto r = channel(parts[0]), g = channel(parts[1]), b = channel(parts[2]);
    if (!r || !g || !b)
        return std::nullopt;
    return Rgb{*r, *g, *b};
}

std::string formatX11Color(Rgb color)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "rgb:%02x%02x/%02x%02x/%02x%02x", color.red, color.red,
        color.green, color.green, color.blue, color.blue);
    return buffer;
}

} // namespace term
