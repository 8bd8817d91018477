#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace term {

/// Decodes standard base64 (RFC 4648, with or without '=' padding); nullopt when the text holds
/// anything else or would decode to more than maxDecoded bytes.
std::optional<std::string> decodeBase64(std::string_view text, size_t maxDecoded);

} // namespace term
