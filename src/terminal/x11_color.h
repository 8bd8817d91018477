#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/color.h"

namespace term {

/// Parses an X11 colour name as OSC 4/10/11/12 carry it: "rgb:r/g/b" with 1–4 hex
/// digits per channel, or "#rgb", "#rrggbb", "#rrrgggbbb", "#rrrrggggbbbb".
std::optional<Rgb> parseX11Color(std::string_view text);

/// The reply form of a colour, "rgb:rrrr/gggg/bbbb", as xterm reports it.
std::string formatX11Color(Rgb color);

} // namespace term
