#pragma once

namespace term {

/// Cells a character takes: 0 for combining and other zero-width characters, 1, or 2 for
/// East Asian wide characters and emoji (Unicode data from utf8proc).
int charWidth(char32_t c);

} // namespace term
