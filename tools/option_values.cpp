/*
 * Parses a bounded count with from_chars, which accepts no leading blank or plus sign; leftover
 * text, as in "12x", fails.
 */
#include "option_values.h"

#include <charconv>

namespace tools {

std::optional<long long> parseCount(std::string_view text, long long minimum, long long maximum) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < minimum || value > maximum) return std::nullopt;
  return value;
}

}  // namespace tools
