#pragma once

#include <cstdint>

#include "terminal/color.h"

namespace term {

/// SGR rendition flags of a cell, combinable as a bit set.
enum Attribute : uint8_t {
  Bold = 1 << 0,
  Dim = 1 << 1,
  Italic = 1 << 2,
  Underline = 1 << 3,
  Blink = 1 << 4,
  Inverse = 1 << 5,
  Invisible = 1 << 6,
  Strike = 1 << 7,
};

/// The rendition that printing applies to new cells (the SGR "pen").
struct Style {
  Color foreground;
  Color background;
  uint8_t attributes = 0;
  /// DECSCA: protected cells survive selective erase (DECSED/DECSEL).
  bool isProtected = false;
  friend constexpr bool operator==(const Style&, const Style&) = default;
};

/// One screen cell in 12 bytes. The glyph field holds 0 for an empty cell (never written, or
/// erased), a Unicode scalar, an index into the terminal's cluster table for a character with
/// combining marks, or the placeholder value for the right half of a wide character.
class Cell {
 public:
  constexpr Cell() : glyph_(0), wide_(0), protected_(0), attributes_(0), spare_(0) {}

  /// Never written or erased since; a written space is not empty.
  constexpr bool isEmpty() const { return glyph_ == 0; }
  /// The right half of a wide character; contributes no text.
  constexpr bool isPlaceholder() const { return glyph_ == kPlaceholder; }
  /// The left half of a character that takes two cells.
  constexpr bool isWide() const { return wide_; }
  /// The character carries combining marks (read them through LineView::codepoints).
  constexpr bool hasCombiningMarks() const { return glyph_ >= kFirstCluster && glyph_ < kPlaceholder; }
  /// The code point of a cell without combining marks; 0 for empty and placeholder cells.
  constexpr char32_t codepoint() const {
    return glyph_ < kFirstCluster ? char32_t(glyph_) : 0;
  }
  /// The SGR attribute bits (see Attribute).
  constexpr uint8_t attributes() const { return attributes_; }
  /// Whether one SGR attribute is set.
  constexpr bool has(Attribute a) const { return (attributes_ & a) != 0; }
  /// Set by DECSCA.
  constexpr bool isProtected() const { return protected_; }
  /// The cell's foreground as the program chose it.
  constexpr Color foreground() const { return foreground_; }
  /// The cell's background as the program chose it.
  constexpr Color background() const { return background_; }
  /// The rendition of this cell.
  constexpr Style style() const {
    return Style{foreground_, background_, uint8_t(attributes_), bool(protected_)};
  }

  /// A cell holding glyph (a scalar or a cluster index) in the given style.
  static constexpr Cell make(uint32_t glyph, const Style& style, bool wide = false) {
    Cell c;
    c.glyph_ = glyph;
    c.wide_ = wide;
    c.protected_ = style.isProtected;
    c.attributes_ = style.attributes;
    c.foreground_ = style.foreground;
    c.background_ = style.background;
    return c;
  }
  /// An erased cell: empty, keeping only the background of the erasing style.
  static constexpr Cell erased(Color background) {
    Cell c;
    c.background_ = background;
    return c;
  }
  /// This cell with another glyph, keeping its style.
  constexpr Cell withGlyph(uint32_t glyph, bool wide = false) const {
    Cell c = *this;
    c.glyph_ = glyph;
    c.wide_ = wide;
    return c;
  }
  /// The right half of a wide character drawn in style.
  static constexpr Cell placeholder(const Style& style) { return make(kPlaceholder, style); }

  /// The raw glyph field (scalar, cluster index or placeholder).
  constexpr uint32_t glyph() const { return glyph_; }
  /// True when the cell is empty with the default style: nothing to store or draw.
  constexpr bool isBlank() const { return *this == Cell(); }

  friend constexpr bool operator==(const Cell& a, const Cell& b) {
    return a.glyph_ == b.glyph_ && a.wide_ == b.wide_ && a.protected_ == b.protected_ &&
           a.attributes_ == b.attributes_ && a.foreground_ == b.foreground_ &&
           a.background_ == b.background_;
  }

  /// Glyph values from here up to kPlaceholder name entries of the cluster table.
  static constexpr uint32_t kFirstCluster = 0x110000;
  static constexpr uint32_t kPlaceholder = 0x1FFFFF;

 private:
  uint32_t glyph_ : 21;
  uint32_t wide_ : 1;
  uint32_t protected_ : 1;
  uint32_t attributes_ : 8;
  uint32_t spare_ : 1;
  Color foreground_;
  Color background_;
};

static_assert(sizeof(Cell) == 12, "cells must stay compact: scrollback memory depends on it");

}  // namespace term
