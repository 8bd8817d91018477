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
    /// The OSC 8 hyperlink of the text (an entry of the terminal's hyperlink table); 0 for none.
    uint16_t hyperlink = 0;
    friend constexpr bool operator==(const Style&, const Style&) = default;
};

/// One screen cell in 12 bytes. The glyph field holds 0 for an empty cell (never written, or
/// erased), a Unicode scalar, an index into the terminal's cluster table for a character with
/// combining marks, or the placeholder value for the right half of a wide character. The
/// hyperlink number lives in the colour words' unused top bits: 6 in the foreground's, 5 in the
/// background's (its top bit stays free).
class Cell {
public:
    constexpr Cell() = default;

    /// Never written or erased since; a written space is not empty.
    constexpr bool isEmpty() const { return glyph() == 0; }
    /// The right half of a wide character; contributes no text.
    constexpr bool isPlaceholder() const { return glyph() == kPlaceholder; }
    /// The left half of a character that takes two cells.
    constexpr bool isWide() const { return bits_ & kWideBit; }
    /// The character carries combining marks (read them through LineView::codepoints).
    constexpr bool hasCombiningMarks() const
    {
        return glyph() >= kFirstCluster && glyph() < kPlaceholder;
    }
    /// The code point of a cell without combining marks; 0 for empty and placeholder cells.
    constexpr char32_t codepoint() const { return glyph() < kFirstCluster ? char32_t(glyph()) : 0; }
    /// The SGR attribute bits (see Attribute).
    constexpr uint8_t attributes() const { return uint8_t(bits_ >> kAttributeShift); }
    /// Whether one SGR attribute is set.
    constexpr bool has(Attribute a) const { return (attributes() & a) != 0; }
    /// Set by DECSCA.
    constexpr bool isProtected() const { return bits_ & kProtectedBit; }
    /// The cell's foreground as the program chose it.
    constexpr Color foreground() const { return Color::fromBits(foreground_ & Color::kBitsMask); }
    /// The cell's background as the program chose it.
    constexpr Color background() const { return Color::fromBits(background_ & Color::kBitsMask); }
    /// The OSC 8 hyperlink of the cell (see Terminal::hyperlink); 0 for none.
    constexpr uint16_t hyperlink() const
    {
        return uint16_t((foreground_ >> kLinkShift) | ((background_ >> kLinkShift) & 0x1F) << 6);
    }
    /// The rendition of this cell.
    constexpr Style style() const
    {
        return Style{foreground(), background(), attributes(), isProtected(), hyperlink()};
    }

    /// A cell holding glyph (a scalar or a cluster index) in the given style.
    static constexpr Cell make(uint32_t glyph, const Style& style, bool wide = false)
    {
        Cell c;
        c.bits_ = glyph | (wide ? kWideBit : 0) | (style.isProtected ? kProtectedBit : 0) |
            (uint32_t(style.attributes) << kAttributeShift);
        c.foreground_ = style.foreground.bits() | uint32_t(style.hyperlink) << kLinkShift;
        c.background_ = style.background.bits() | uint32_t(style.hyperlink >> 6) << kLinkShift;
        return c;
    }
    /// An erased cell: empty, keeping only the background of the erasing style.
    static constexpr Cell erased(Color background)
    {
        Cell c;
        c.background_ = background.bits();
        return c;
    }
    /// This cell with another glyph, keeping its style.
    constexpr Cell withGlyph(uint32_t glyph, bool wide = false) const
    {
        Cell c = *this;
        c.bits_ = (bits_ & ~(kGlyphMask | kWideBit)) | glyph | (wide ? kWideBit : 0);
        return c;
    }
    /// This cell with other SGR attribute bits, keeping the rest.
    constexpr Cell withAttributes(uint8_t attributes) const
    {
        Cell c = *this;
        c.bits_ = (bits_ & ~(0xFFu << kAttributeShift)) | (uint32_t(attributes) << kAttributeShift);
        return c;
    }
    /// The right half of a wide character drawn in style.
    static constexpr Cell placeholder(const Style& style) { return make(kPlaceholder, style); }

    /// The raw glyph field (scalar, cluster index or placeholder).
    constexpr uint32_t glyph() const { return bits_ & kGlyphMask; }
    /// True when the cell is empty with the default style: nothing to store or draw.
    constexpr bool isBlank() const { return *this == Cell(); }

    friend constexpr bool operator==(const Cell&, const Cell&) = default;

    /// Glyph values from here up to kPlaceholder name entries of the cluster table.
    static constexpr uint32_t kFirstCluster = 0x110000;
    static constexpr uint32_t kPlaceholder = 0x1FFFFF;
    /// Hyperlink numbers are 1…kMaxHyperlink.
    static constexpr uint16_t kMaxHyperlink = (1 << 11) - 1;

private:
    static constexpr uint32_t kGlyphMask = 0x1FFFFF;
    static constexpr uint32_t kWideBit = 1u << 21;
    static constexpr uint32_t kProtectedBit = 1u << 22;
    static constexpr int kAttributeShift = 23;
    static constexpr int kLinkShift = 26;

    uint32_t bits_ = 0; // glyph (21 bits), wide, protected, attributes (8 bits)
    uint32_t foreground_ = 0; // Color bits, hyperlink bits 0-5 on top
    uint32_t background_ = 0; // Color bits, hyperlink bits 6-10 on top, bit 31 free
};

static_assert(sizeof(Cell) == 12, "cells must stay compact: scrollback memory depends on it");

} // namespace term
