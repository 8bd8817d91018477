#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace term {

/// Takes "number;" from the start of text; nullopt (text unchanged) when it does not start with
/// a number.
inline std::optional<int> leadingNumber(std::string_view& text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    text.remove_prefix(size_t(end - text.data()));
    if (!text.empty() && text.front() == ';')
        text.remove_prefix(1);
    return value;
}

/// Takes the text up to the next ';' (or all of it) from text.
inline std::string_view nextField(std::string_view& text)
{
    size_t semicolon = text.find(';');
    std::string_view field = text.substr(0, semicolon);
    text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
    return field;
}

/// The string terminator replies end with.
constexpr std::string_view kStringTerminator = "\x1b\\";

} // namespace term
