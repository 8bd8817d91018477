#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

#include <optional>
#include <string_view>

namespace hosted {

/// Whether a cell's cluster is drawn as a colour emoji: a two-cell character of the emoji and
/// pictograph blocks (regional-indicator flags included) or of the symbols that have an emoji
/// presentation, or any two-cell cluster asking for one (VS16, U+FE0F). One-cell text, CJK and
/// the rest stay in the terminal's font with its fallbacks.
bool isColorEmoji(std::u32string_view cluster, bool wide);

/// The text to draw in the emoji font for `cluster`: without the variation selectors, which the
/// emoji font maps to no glyph (its sequences are built without them), so that Qt's font
/// fallback does not cut the sequence apart.
QString colorEmojiText(std::u32string_view cluster);

/// The desktop's colour emoji font (fontconfig's "emoji" family, Noto Color Emoji on most
/// systems) at the size of `text`, made smaller where an emoji would not fit two cells of `cell`;
/// nothing when no installed font has emoji.
std::optional<QFont> colorEmojiFont(const QFont& text, QSizeF cell);

} // namespace hosted
