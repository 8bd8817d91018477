// Grapheme clusters (mode 2027): a code point that Unicode's rules join to the character before
// it (a combining mark, a variation selector, a skin tone, the parts of a ZWJ sequence, the
// second regional indicator of a flag) goes into that character's cell. The cluster takes the
// width of its first character, except that VS16 (U+FE0F, emoji presentation) and a flag (a
// pair of regional indicators) widen a narrow one to two cells when the row has room for it.
#include <utf8proc.h>

#include "terminal/char_width.h"
#include "terminal/screen.h"

namespace term {

namespace {

constexpr char32_t kEmojiPresentation = 0xFE0F;

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

} // namespace

bool Screen::joinCluster(char32_t c)
{
    if (lastGlyph_ == 0)
        return false; // a control function or nothing came before
    const int column = previousCharacterColumn();
    if (column < 0)
        return false;
    Cell* cells = grid_->row(row_);
    Cell& cell = cells[column];
    if (cell.isEmpty() || cell.isPlaceholder())
        return false;
    char32_t scratch = 0;
    const std::u32string_view codepoints = clusters_.codepoints(cell.glyph(), scratch);
    const char32_t previous = codepoints.back();
    if (neverJoinsCluster(c) && neverJoinsCluster(previous))
        return false;

    const ClusterAnchor& anchor = clusterAnchor_;
    int32_t state = anchor.row == row_ && anchor.column == column && anchor.glyph == cell.glyph()
        ? anchor.breakState
        : 0;
    if (utf8proc_grapheme_break_stateful(utf8proc_int32_t(previous), utf8proc_int32_t(c), &state)) {
        return false;
    }
    std::optional<uint32_t> glyph = clusters_.append(cell.glyph(), c);
    if (!glyph)
        return true; // the cell is full: the code point is dropped, as a mark would be
    bool wide = cell.isWide();
    const int limit = rightLimit();
    const bool widens =
        c == kEmojiPresentation || (isRegionalIndicator(c) && isRegionalIndicator(previous));
    if (widens && !wide && column < limit) {
        // Emoji presentation and flags take two cells: the next one becomes the placeholder.
        wide = true;
        splitWideAtEdges(cells, column, column + 2);
        cells[column + 1] = Cell::placeholder(cell.style());
        grid_->noteWritten(row_, column + 2);
        if (column + 1 >= limit) {
            column_ = limit;
            pendingWrap_ = modes_.autoWrap;
        } else {
            column_ = column + 2;
        }
    }
    cell = cell.withGlyph(*glyph, wide);
    markDirty(row_);
    lastGlyph_ = *glyph;
    lastWidth_ = wide ? 2 : 1;
    clusterAnchor_ = ClusterAnchor{row_, column, *glyph, state};
    return true;
}

} // namespace term
