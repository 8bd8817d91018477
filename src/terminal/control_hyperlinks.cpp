#include <algorithm>

#include "terminal/control_dispatcher.h"

namespace term {

namespace {

constexpr size_t kMaxUriLength = 8192;

// OSC 8 targets are URIs: printable ASCII only (anything else is percent-encoded).
bool isAcceptableUri(std::string_view uri)
{
    return !uri.empty() && uri.size() <= kMaxUriLength &&
        std::all_of(uri.begin(), uri.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// The value of "id=" among the ':'-separated key=value parameters.
std::string_view idParameter(std::string_view params)
{
    while (!params.empty()) {
        size_t colon = params.find(':');
        std::string_view param = params.substr(0, colon);
        if (param.starts_with("id="))
            return param.substr(3);
        params = colon == std::string_view::npos ? std::string_view() : params.substr(colon + 1);
    }
    return {};
}

} // namespace

void ControlDispatcher::hyperlinkOsc(std::string_view rest)
{
    // OSC 8 ; params ; URI starts a link that the following text carries; an empty URI ends it.
    size_t semicolon = rest.find(';');
    if (semicolon == std::string_view::npos)
        return;
    std::string_view uri = rest.substr(semicolon + 1);
    screen_.pen().hyperlink =
        isAcceptableUri(uri) ? hyperlinks_.intern(uri, idParameter(rest.substr(0, semicolon))) : 0;
}

} // namespace term
