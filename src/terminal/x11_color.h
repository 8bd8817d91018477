#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "terminal/color.h"

namespace term {

/// Parses an X11 colour string as OSC 4, 5 and 10–19 carry it, to the value X gives a
/// 24-bit screen: "#rgb" … "#rrrrggggbbbb" (the digits shifted to the top of 16 bits, so #fff
/// is f0f0), "rgb:r/g/b" with 1–4 hex digits a channel (scaled), and the device-independent
/// "rgbi:", "CIEXYZ:", "CIEuvY:", "CIExyY:", "CIELab:", "CIELuv:" and "TekHVC:" with three
/// numbers.
std::optional<Rgb> parseX11Color(std::string_view text);

/// The reply form of a colour, "rgb:rrrr/gggg/bbbb", as xterm reports it.
std::string formatX11Color(Rgb color);

} // namespace term
