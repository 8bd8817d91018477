#pragma once

#include <optional>
#include <string_view>

namespace tools {

/// A whole decimal number in [minimum, maximum], or nothing for any other text.
std::optional<long long> parseCount(std::string_view text, long long minimum, long long maximum);

}  // namespace tools
