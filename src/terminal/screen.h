#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "terminal/cell.h"
#include "terminal/cell_runs.h"
#include "terminal/charset.h"
#include "terminal/cluster_table.h"
#include "terminal/damage.h"
#include "terminal/grid.h"
#include "terminal/line_view.h"
#include "terminal/modes.h"
#include "terminal/parser_handler.h"
#include "terminal/positions.h"
#include "terminal/scrollback.h"

namespace term {

/// Which alternate-screen mode switched screens: 47 keeps the cursor, 1047 clears the
/// alternate screen on leaving, 1049 also saves and restores the cursor.
enum class AlternateScreenMode : uint8_t { Mode47, Mode1047, Mode1049 };

/// Erase ranges of ED and EL.
enum class EraseRange : uint8_t { ToEnd, ToStart, All };

/// The erases of ED, EL, ECH and DECERA (Normal) or of DECSED, DECSEL and DECSERA (Selective).
enum class EraseKind : uint8_t { Normal, Selective };

/// Which protection the protected cells have, as in xterm one for the whole screen: the last of
/// DECSCA (Dec) and SPA (Iso) chose it. Normal erases spare protected cells under Iso, selective
/// erases under Dec.
enum class Protection : uint8_t { Off, Dec, Iso };

/// A rectangle of the live screen: 0-based, inclusive, within the screen.
struct Rect {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

/// The screens, scrollback, cursor and modes, with the operations control functions perform on
/// them. Coordinates are 0-based; rows count from the live screen's first row.
class Screen {
public:
    Screen(int columns, int rows, int64_t scrollbackLimit, ClusterTable& clusters);

    int columns() const { return grid_->columns(); }
    int rows() const { return grid_->rows(); }

    // --- Text ---
    /// Prints printable ASCII. The common case, a run that fits on the cursor's row in plain
    /// ASCII, is inline: it is most of what programs print.
    void printAscii(std::string_view text)
    {
        if (!text.empty() && !pendingWrap_ && column_ + int(text.size()) <= rightLimit() &&
            charsets_.isPlainAscii() && !modes_.insert) {
            printAsciiWithinRow(text);
        } else {
            printAsciiAnyCase(text);
        }
    }
    void printCodepoints(std::span<const char32_t> text);
    /// Takes plain lines (printable ASCII, shorter than a row, ended by CR LF) from the start of
    /// [begin, end) while the cursor stands at the start of a blank bottom row of a screen that
    /// scrolls whole. When more of them follow than the screen has rows, the ones that would
    /// scroll off go straight to the scrollback without passing through the screen; otherwise
    /// none is taken, and `seen` tells the caller not to offer these lines again.
    PlainLinesTaken printPlainLines(const char* begin, const char* end);
    /// REP: prints the character printed just before n more times.
    void repeatLastCharacter(int n);
    /// A control function came after the last character: REP has nothing to repeat.
    void forgetLastCharacter() { lastGlyph_ = 0; }

    // --- Cursor movement ---
    void carriageReturn()
    {
        // xterm returns to the left margin only when the cursor is at or right of it.
        column_ = column_ >= left_ ? left_ : 0;
        pendingWrap_ = false;
    }
    /// LF, VT, FF: index, and return too in LNM.
    void lineFeed()
    {
        index();
        if (modes_.newLineMode)
            carriageReturn();
    }
    /// IND: down one line, scrolling at the bottom margin.
    void index()
    {
        if (row_ == bottom_ && scrollsWholePrimaryScreen_) {
            pendingWrap_ = false;
            scrollWholePrimaryUp();
        } else {
            indexAnyCase();
        }
    }
    /// RI: up one line, scrolling at the top margin.
    void reverseIndex();
    /// NEL
    void nextLine();
    /// BS, with reverse wrap when mode 45 and auto-wrap are set.
    void backspace();
    void moveCursorUp(int n);
    void moveCursorDown(int n);
    void moveCursorForward(int n);
    void moveCursorBackward(int n);
    /// CUP/HVP: row and column, relative to the margins in origin mode.
    void setCursorPosition(int row, int column);
    /// CHA/HPA: column, relative to the left margin in origin mode.
    void setCursorColumn(int column);
    /// VPA: row, relative to the top margin in origin mode.
    void setCursorRow(int row);
    void saveCursor();
    void restoreCursor();

    // --- Tabs ---
    void horizontalTab(int n);
    void backTab(int n);
    void setTabStop();
    void clearTabStop();
    void clearAllTabStops();

    // --- Editing ---
    void eraseInDisplay(EraseRange range, EraseKind kind);
    void eraseInLine(EraseRange range, EraseKind kind);
    void eraseCharacters(int n);
    void insertCharacters(int n);
    void deleteCharacters(int n);
    void insertLines(int n);
    void deleteLines(int n);
    /// SU: scrolls the region up, feeding the scrollback as a line feed would.
    void scrollUp(int n);
    /// SD
    void scrollDown(int n);
    /// SL and SR: scroll the columns within the margins left or right.
    void scrollLeft(int n);
    void scrollRight(int n);
    /// DECIC and DECDC: insert or delete columns at the cursor, within the margins.
    void insertColumns(int n);
    void deleteColumns(int n);
    /// DECBI and DECFI: move one column, scrolling the columns at the margin.
    void backIndex();
    void forwardIndex();
    /// DECSCA and SPA/EPA: whether printed cells are protected, and by which protection.
    void setProtection(bool on, Protection kind);

    // --- Rectangular areas ---
    /// DECCRA: copies an area so that its top-left cell lands at (top, left), clipped.
    void copyRect(Rect source, int top, int left);
    /// DECERA and DECSERA.
    void eraseRect(Rect area, EraseKind kind);
    /// DECFRA: fills an area with a character in the pen's rendition.
    void fillRect(Rect area, uint32_t glyph);
    /// DECCARA and DECRARA: sets, clears and reverses SGR attribute bits of the cells of an
    /// area, a rectangle or (stream) the text from its first cell to its last.
    void changeAttributes(Rect area, bool stream, uint8_t set, uint8_t clear, uint8_t reverse);

    /// DECALN: fills the screen with 'E' and resets margins, cursor and line sizes.
    void screenAlignmentTest();
    /// DECDWL, DECDHL, DECSWL for the cursor's line.
    void setLineSize(LineSize size);
    /// CSI 3 J: drops the scrollback.
    void clearScrollback();

    // --- Margins and modes ---
    /// DECSTBM with 0-based inclusive rows; an invalid region is ignored.
    void setScrollRegion(int top, int bottom);
    /// DECSLRM with 0-based inclusive columns; only while DECLRMM is set.
    void setLeftRightMargins(int left, int right);
    void setOriginMode(bool on);
    void setLeftRightMarginMode(bool on);
    void setAlternateScreen(bool on, AlternateScreenMode mode);
    void setReverseVideo(bool on);
    /// DECSTR
    void softReset();
    /// RIS (the scrollback is kept).
    void fullReset();

    Modes& modes() { return modes_; }
    const Modes& modes() const { return modes_; }
    Style& pen() { return pen_; }
    const Style& pen() const { return pen_; }
    CharsetState& charsets() { return charsets_; }
    void setCursorVisible(bool visible);
    void setCursorStyle(CursorShape shape, bool blinking);

    int scrollTop() const { return top_; }
    int scrollBottom() const { return bottom_; }
    int leftMargin() const { return left_; }
    int rightMargin() const { return right_; }

    Cursor cursor() const;

    // --- Lines and history ---
    /// Resizes, reflowing the primary screen; moves each tracked position (on the primary
    /// screen or its scrollback) to where its character went.
    void resize(int columns, int rows, std::span<AbsPos> tracked);
    void setScrollbackLimit(int64_t lines);
    int64_t scrollbackLimit() const { return scrollback_.limit(); }
    int64_t firstRetainedLine() const { return scrollback_.dropped(); }
    int64_t screenTopLine() const { return scrollback_.dropped() + scrollback_.size(); }
    std::optional<LineView> line(int64_t absoluteLine) const;
    /// The live screen's cell at (row, column).
    const Cell& cellAt(int row, int column) const { return grid_->row(row)[column]; }
    /// Records an OSC 133 mark at the cursor (D with the exit status the shell gave).
    void markPrompt(PromptMarkKind kind, std::optional<int> exitStatus);
    /// Marks in `used` every hyperlink number that a cell or a pen (current or saved) carries.
    void markHyperlinksInUse(std::vector<bool>& used) const;

    Damage takeDamage();
    /// Changes whenever positions stop naming the same text: screen switch, reset, resize.
    uint64_t contentEpoch() const { return contentEpoch_; }

private:
    struct SavedCursor {
        int row = 0;
        int column = 0;
        bool pendingWrap = false;
        Style pen;
        bool originMode = false;
        CharsetState charsets;
    };

    // Printing helpers (screen_print.cpp).
    int rightLimit() const
    {
        const int limit = column_ <= right_ ? right_ : columns() - 1;
        if (doubleSizeLinesUsed_) [[unlikely]]
            return doubleSizeLimit(limit);
        return limit;
    }
    /// The right limit on a double-size line: the middle of the screen.
    int doubleSizeLimit(int limit) const;
    /// Prints a plain ASCII run that ends before the right limit.
    void printAsciiWithinRow(std::string_view text)
    {
        const int column = column_;
        const int written = column + int(text.size());
        auto [cells, info] = grid_->rowRef(row_);
        // Cells at or beyond the row's extent are blank, so no wide character can be split there.
        if (column < info.extent)
            splitWideAtEdges(cells, column, written);
        fillAscii(cells + column, text, Cell::make(0, pen_));
        info.extent = std::max(info.extent, written);
        markDirty(row_);
        column_ = written;
        lastGlyph_ = uint8_t(text.back());
        lastWidth_ = 1;
    }
    void printAsciiAnyCase(std::string_view text);
    void printNarrowRun(std::string_view ascii);
    void printAsciiOneByOne(std::string_view ascii);
    void attachCombining(char32_t mark);
    /// Adds c to the character printed just before when no grapheme cluster boundary lies
    /// between them (screen_clusters.cpp); false when c starts a new character.
    bool joinCluster(char32_t c);
    /// The cell holding the character printed last (the one a combining mark joins), or -1.
    int previousCharacterColumn() const;
    void wrapIfPending();
    /// Overwriting half of a wide character erases its other half: prepares cells [from, to) of
    /// a row.
    void splitWideAtEdges(Cell* cells, int from, int to) const
    {
        splitWideBefore(cells, from);
        if (to < columns() && cells[to - 1].isWide()) {
            cells[to] = Cell::erased(cells[to].background());
        }
    }
    /// Erases the wide character whose right half is cells[from], before writing from there.
    void splitWideBefore(Cell* cells, int from) const
    {
        if (from > 0 && cells[from].isPlaceholder()) {
            cells[from - 1] = Cell::erased(cells[from - 1].background());
            cells[from] = Cell::erased(cells[from].background());
        }
    }
    void putGlyph(uint32_t glyph, int width);

    // Scrolling helpers (screen_edit.cpp).
    /// Called whenever the margins or the screen shown change.
    void noteScrollShape()
    {
        scrollsWholePrimaryScreen_ =
            top_ == 0 && bottom_ == rows() - 1 && grid_ == &primary_ && hasFullWidthMargins();
    }
    /// The common case of output scrolling the whole primary screen, kept short.
    void scrollWholePrimaryUp()
    {
        Grid::RowRef leaving = grid_->rowRef(0);
        pushToScrollback(leaving);
        grid_->rotateUp(0, bottom_, 1);
        grid_->clearRow(leaving, erasedCell()); // now the bottom row
        markAllDirty();
    }
    void indexAnyCase();

    // Plain-line helpers (screen_lines.cpp).
    bool canTakePlainLines() const;

    // Editing helpers (screen_edit.cpp).
    void scrollUpWithin(int top, int bottom, int n, bool feedScrollback);
    void scrollDownWithin(int top, int bottom, int n);
    void eraseRows(int from, int to, EraseKind kind);
    void eraseCells(int row, int from, int to, EraseKind kind);
    void shiftCellsRight(int row, int from, int right, int n);
    void shiftCellsLeft(int row, int from, int right, int n);
    /// Whether an erase of this kind leaves protected cells alone.
    bool sparesProtected(EraseKind kind) const
    {
        return protection_ == (kind == EraseKind::Normal ? Protection::Iso : Protection::Dec);
    }
    bool hasFullWidthMargins() const { return left_ == 0 && right_ == columns() - 1; }
    bool cursorInsideMargins() const;
    void pushToScrollback(Grid::RowRef row)
    {
        scrollback_.push({row.cells, size_t(grid_->storedLength(row.cells, row.info))},
            row.info.wrapped, row.info.marks);
    }

    // Resize helpers (screen_resize.cpp).
    void reflowPrimary(int columns, int rows, std::span<AbsPos> tracked);

    Cell erasedCell() const { return Cell::erased(pen_.background); }
    void markDirty(int row) { dirty_[size_t(row)] = true; }
    void markAllDirty() { fullRedraw_ = true; }
    void startNewEpoch() { ++contentEpoch_; }
    void resetTabStops();
    void extendTabStops();
    void resetMargins();
    void clampCursor();
    /// Moves the cursor back onto the characters of a double-size line.
    void keepCursorOnHalfLine();

    ClusterTable& clusters_;
    Grid primary_;
    Grid alternate_;
    Grid* grid_;
    Scrollback scrollback_;
    Modes modes_;
    Style pen_;
    CharsetState charsets_;
    int row_ = 0;
    int column_ = 0;
    bool pendingWrap_ = false;
    /// The row the cursor last came to by an automatic wrap. Erasing that row whole goes on with
    /// the wrapped line (zsh clears the row it has just wrapped into), so it keeps the join.
    int wrapArrivalRow_ = -1;
    SavedCursor savedPrimary_;
    SavedCursor savedAlternate_;
    bool cursorVisible_ = true;
    CursorShape cursorShape_ = CursorShape::Block;
    bool cursorBlinking_ = true;
    int top_ = 0;
    int bottom_ = 0;
    int left_ = 0;
    int right_ = 0;
    Protection protection_ = Protection::Off;
    bool scrollsWholePrimaryScreen_ = true; // a line feed at the bottom scrolls the whole primary
    std::vector<bool> tabStops_;
    uint32_t lastGlyph_ = 0;
    int lastWidth_ = 0;
    std::vector<uint8_t> dirty_; // bytes, not bits: marked on every print
    std::vector<uint16_t> plainLineLengths_; // of the plain lines being taken
    bool fullRedraw_ = true;
    uint64_t contentEpoch_ = 0;
    // The grapheme break state inside the cluster printed last, and where it went: valid while
    // that cell still holds that cluster. A character that starts a cluster needs none (the
    // rules then look at the character itself).
    struct ClusterAnchor {
        int row = -1;
        int column = -1;
        uint32_t glyph = 0;
        int32_t breakState = 0;
    };
    ClusterAnchor clusterAnchor_;
    // The last code point printCodepoints printed joins nothing. Printing ASCII leaves it as it
    // was: it only lets the cluster rules be skipped, which ASCII never needs.
    bool previousJoinsNothing_ = true;
    // Set once a program made a line double-size: only then does the right limit look at the
    // cursor's line.
    bool doubleSizeLinesUsed_ = false;
};

} // namespace term
