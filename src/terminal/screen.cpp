#include "terminal/screen.h"

#include <algorithm>

namespace term {

Screen::Screen(int columns, int rows, int64_t scrollbackLimit, ClusterTable& clusters)
    : clusters_(clusters), primary_(columns, rows), alternate_(columns, rows), grid_(&primary_),
      scrollback_(scrollbackLimit), dirty_(size_t(rows), 1)
{
    resetMargins();
    resetTabStops();
}

Cursor Screen::cursor() const
{
    return Cursor{column_, row_, cursorVisible_, cursorShape_, cursorBlinking_, pendingWrap_};
}

void Screen::setCursorVisible(bool visible)
{
    if (visible != cursorVisible_)
        markDirty(row_);
    cursorVisible_ = visible;
}

void Screen::setCursorStyle(CursorShape shape, bool blinking)
{
    cursorShape_ = shape;
    cursorBlinking_ = blinking;
    markDirty(row_);
}

void Screen::resetMargins()
{
    top_ = 0;
    bottom_ = rows() - 1;
    left_ = 0;
    right_ = columns() - 1;
    noteScrollShape();
}

void Screen::resetTabStops()
{
    tabStops_.clear();
    extendTabStops();
}

void Screen::extendTabStops()
{
    // Columns that had no stop setting yet get the default stops, every eighth column.
    int known = int(tabStops_.size());
    tabStops_.resize(size_t(columns()), false);
    for (int c = known; c < columns(); ++c)
        tabStops_[size_t(c)] = c > 0 && c % 8 == 0;
}

void Screen::clampCursor()
{
    row_ = std::clamp(row_, 0, rows() - 1);
    column_ = std::clamp(column_, 0, columns() - 1);
}

bool Screen::cursorInsideMargins() const
{
    return row_ >= top_ && row_ <= bottom_ && column_ >= left_ && column_ <= right_;
}

// --- Cursor movement ---

void Screen::nextLine()
{
    index();
    carriageReturn();
}

void Screen::backspace() { moveCursorBackward(1); }

void Screen::moveCursorUp(int n)
{
    int limit = row_ >= top_ ? top_ : 0;
    row_ = std::max(row_ - n, limit);
    pendingWrap_ = false;
    wrapArrivalRow_ = -1;
}

void Screen::moveCursorDown(int n)
{
    int limit = row_ <= bottom_ ? bottom_ : rows() - 1;
    row_ = std::min(row_ + n, limit);
    pendingWrap_ = false;
    wrapArrivalRow_ = -1;
}

void Screen::moveCursorForward(int n)
{
    column_ = std::min(column_ + n, rightLimit());
    pendingWrap_ = false;
}

void Screen::moveCursorBackward(int n)
{
    // BS and CUB move as xterm does: with reverse wrap (45 and auto-wrap both set) the cursor
    // walks back over the margins' width of every row, from the top row round to the bottom
    // one, and a pending wrap takes one step of the count.
    const bool reverseWrap = modes_.reverseWrap && modes_.autoWrap;
    if (reverseWrap && pendingWrap_)
        --n;
    pendingWrap_ = false;
    const int left = column_ >= left_ ? left_ : 0;
    const int column = column_ - n;
    if (column >= left) {
        column_ = column;
        return;
    }
    if (!reverseWrap) {
        column_ = left;
        return;
    }
    const int64_t width = right_ - left + 1;
    const int64_t length = width * rows();
    const int64_t offset = ((width * row_ + column - left) % length + length) % length;
    row_ = int(offset / width);
    column_ = int(offset % width) + left;
}

void Screen::setCursorPosition(int row, int column)
{
    if (modes_.originMode) {
        row_ = std::clamp(top_ + row, top_, bottom_);
        column_ = std::clamp(left_ + column, left_, right_);
    } else {
        row_ = std::clamp(row, 0, rows() - 1);
        column_ = std::clamp(column, 0, columns() - 1);
    }
    pendingWrap_ = false;
    wrapArrivalRow_ = -1;
    keepCursorOnHalfLine();
}

void Screen::setCursorColumn(int column)
{
    if (modes_.originMode) {
        column_ = std::clamp(left_ + column, left_, right_);
    } else {
        column_ = std::clamp(column, 0, columns() - 1);
    }
    pendingWrap_ = false;
    keepCursorOnHalfLine();
}

void Screen::keepCursorOnHalfLine()
{
    // A double-width or double-height line holds half as many characters as the screen has
    // columns; the cursor never goes beyond them.
    if (doubleSizeLinesUsed_ && grid_->info(row_).size != LineSize::Single)
        column_ = std::min(column_, std::max(columns() / 2 - 1, 0));
}

void Screen::setCursorRow(int row)
{
    if (modes_.originMode) {
        row_ = std::clamp(top_ + row, top_, bottom_);
    } else {
        row_ = std::clamp(row, 0, rows() - 1);
    }
    pendingWrap_ = false;
    wrapArrivalRow_ = -1;
}

void Screen::saveCursor()
{
    SavedCursor& saved = grid_ == &primary_ ? savedPrimary_ : savedAlternate_;
    saved = SavedCursor{row_, column_, pendingWrap_, pen_, modes_.originMode, charsets_};
}

void Screen::restoreCursor()
{
    const SavedCursor& saved = grid_ == &primary_ ? savedPrimary_ : savedAlternate_;
    row_ = saved.row;
    column_ = saved.column;
    pendingWrap_ = saved.pendingWrap;
    wrapArrivalRow_ = -1;
    pen_ = saved.pen;
    modes_.originMode = saved.originMode;
    charsets_ = saved.charsets;
    clampCursor();
}

// --- Tabs ---

void Screen::horizontalTab(int n)
{
    // A tab that cannot move (at the right margin, also with a wrap pending) leaves the wrap
    // pending.
    const int start = column_;
    const int limit = rightLimit();
    while (n-- > 0 && column_ < limit) {
        do {
            ++column_;
        } while (column_ < limit && !tabStops_[size_t(column_)]);
    }
    if (column_ != start)
        pendingWrap_ = false;
}

void Screen::backTab(int n)
{
    // CBT stops at the left margin only in origin mode, as in xterm.
    const int start = column_;
    const int limit = modes_.originMode ? left_ : 0;
    while (n-- > 0 && column_ > limit) {
        do {
            --column_;
        } while (column_ > limit && !tabStops_[size_t(column_)]);
    }
    if (column_ != start)
        pendingWrap_ = false;
}

void Screen::setTabStop() { tabStops_[size_t(column_)] = true; }
void Screen::clearTabStop() { tabStops_[size_t(column_)] = false; }
void Screen::clearAllTabStops() { std::fill(tabStops_.begin(), tabStops_.end(), false); }

// --- Margins and modes ---

void Screen::setScrollRegion(int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, rows() - 1);
    if (top >= bottom)
        return;
    top_ = top;
    bottom_ = bottom;
    noteScrollShape();
    setCursorPosition(0, 0);
}

void Screen::setLeftRightMargins(int left, int right)
{
    if (!modes_.leftRightMarginMode)
        return;
    left = std::max(left, 0);
    right = std::min(right, columns() - 1);
    if (left >= right)
        return;
    left_ = left;
    right_ = right;
    noteScrollShape();
    setCursorPosition(0, 0);
}

void Screen::setOriginMode(bool on)
{
    modes_.originMode = on;
    setCursorPosition(0, 0);
}

void Screen::setLeftRightMarginMode(bool on)
{
    modes_.leftRightMarginMode = on;
    if (!on) {
        left_ = 0;
        right_ = columns() - 1;
    }
    noteScrollShape();
}

void Screen::setAlternateScreen(bool on, AlternateScreenMode mode)
{
    if (on == (grid_ == &alternate_))
        return;
    if (on) {
        if (mode == AlternateScreenMode::Mode1049)
            saveCursor();
        grid_ = &alternate_;
        if (mode == AlternateScreenMode::Mode1049) {
            for (int r = 0; r < rows(); ++r)
                alternate_.clearRow(r, erasedCell());
        }
    } else {
        if (mode == AlternateScreenMode::Mode1047) {
            for (int r = 0; r < rows(); ++r)
                alternate_.clearRow(r, erasedCell());
        }
        grid_ = &primary_;
        if (mode == AlternateScreenMode::Mode1049)
            restoreCursor();
    }
    modes_.alternateScreen = on;
    noteScrollShape();
    markAllDirty();
    startNewEpoch();
}

void Screen::setProtection(bool on, Protection kind)
{
    pen_.isProtected = on;
    if (on)
        protection_ = kind;
}

void Screen::setReverseVideo(bool on)
{
    if (modes_.reverseVideo != on)
        markAllDirty();
    modes_.reverseVideo = on;
}

void Screen::softReset()
{
    // What xterm's DECSTR resets; auto-wrap returns to its initial on, and the screen is kept.
    cursorVisible_ = true;
    modes_.insert = false;
    modes_.autoWrap = true;
    modes_.reverseWrap = false;
    modes_.backarrowSendsBackspace = false;
    modes_.originMode = false;
    modes_.applicationCursorKeys = false;
    modes_.applicationKeypad = false;
    modes_.leftRightMarginMode = false;
    resetMargins();
    pen_ = Style();
    protection_ = Protection::Off;
    charsets_ = CharsetState();
    pendingWrap_ = false;
    savedPrimary_ = SavedCursor();
    savedAlternate_ = SavedCursor();
}

void Screen::fullReset()
{
    grid_ = &primary_;
    for (int r = 0; r < rows(); ++r) {
        primary_.clearRow(r, Cell());
        alternate_.clearRow(r, Cell());
    }
    modes_ = Modes();
    pen_ = Style();
    protection_ = Protection::Off;
    charsets_ = CharsetState();
    row_ = column_ = 0;
    pendingWrap_ = false;
    savedPrimary_ = SavedCursor();
    savedAlternate_ = SavedCursor();
    cursorVisible_ = true;
    cursorShape_ = CursorShape::Block;
    cursorBlinking_ = true;
    lastGlyph_ = 0;
    lastWidth_ = 0;
    resetMargins();
    resetTabStops();
    markAllDirty();
    startNewEpoch();
}

// --- Lines and history ---

void Screen::setScrollbackLimit(int64_t lines) { scrollback_.setLimit(lines); }

std::optional<LineView> Screen::line(int64_t absoluteLine) const
{
    if (absoluteLine < firstRetainedLine())
        return std::nullopt;
    int64_t top = screenTopLine();
    if (absoluteLine < top) {
        Scrollback::StoredLine stored = scrollback_.at(absoluteLine - firstRetainedLine());
        return LineView(stored.cells, columns(), stored.wrapped, stored.marks, &clusters_);
    }
    int64_t row = absoluteLine - top;
    if (row >= rows())
        return std::nullopt;
    const RowInfo& info = grid_->info(int(row));
    return LineView(
        grid_->rowCells(int(row)), columns(), info.wrapped, info.marks, &clusters_, info.size);
}

void Screen::markPrompt(PromptMarkKind kind, std::optional<int> exitStatus)
{
    grid_->info(row_).marks.record(kind, column_, exitStatus);
    markDirty(row_);
}

void Screen::clearScrollback()
{
    scrollback_.clear();
    markAllDirty();
}

Damage Screen::takeDamage()
{
    Damage damage{fullRedraw_, std::vector<bool>(dirty_.begin(), dirty_.end())};
    if (fullRedraw_)
        std::fill(damage.rows.begin(), damage.rows.end(), true);
    fullRedraw_ = false;
    std::fill(dirty_.begin(), dirty_.end(), uint8_t(0));
    return damage;
}

} // namespace term
