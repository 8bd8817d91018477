#include "terminal/char_width.h"

#include <utf8proc.h>

namespace term {

int charWidth(char32_t c) {
  // Below U+0300 everything printable is narrow; skip the table lookup for the common case.
  if (c < 0x300) return 1;
  return utf8proc_charwidth(utf8proc_int32_t(c));
}

}  // namespace term
