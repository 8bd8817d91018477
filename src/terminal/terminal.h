#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "terminal/cell.h"
#include "terminal/color.h"
#include "terminal/damage.h"
#include "terminal/hyperlink_table.h"
#include "terminal/line_view.h"
#include "terminal/listener.h"
#include "terminal/modes.h"
#include "terminal/positions.h"
#include "terminal/prompt_marks.h"
#include "terminal/selection.h"

namespace term {

/// An xterm-compatible terminal emulator without I/O: fed the bytes a program writes, it keeps
/// the screens, the scrollback and the modes, answers questions about them, and reports events
/// (title, directory, bell, replies) to its Listener.
///
/// Lines are named by absolute line numbers: 0 is the first line the terminal ever had, and a
/// line keeps its number until it is dropped from the scrollback (a resize that reflows the text
/// renumbers the lines after the first retained one).
class Terminal {
public:
    static constexpr int kMaxColumns = 4096; ///< sizes are clamped to 1…kMaxColumns
    static constexpr int kMaxRows = 2048; ///< sizes are clamped to 1…kMaxRows
    static constexpr int64_t kMaxScrollback = 1'000'000; ///< scrollback limits are clamped to this

    /// A terminal of the given size whose scrollback keeps at most scrollbackLimit lines.
    Terminal(int columns, int rows, int64_t scrollbackLimit);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    /// Where events go; nullptr (the default) drops them. The listener must outlive its use.
    void setListener(Listener* listener);

    /// Interprets program output. Sequences may be split anywhere between calls.
    void feed(std::string_view bytes);
    /// Changes the size; the primary screen and the scrollback reflow wrapped lines, and the
    /// cursor and a selection on the primary screen stay on their characters (a selection on the
    /// alternate screen is cleared).
    void resize(int columns, int rows);
    /// Like resize(columns, rows), and moves each tracked position (an absolute position on the
    /// primary screen or its scrollback, such as a stored mark) to where its character went.
    /// Positions on dropped lines or beyond the screen are left as they are.
    void resize(int columns, int rows, std::span<AbsPos> tracked);
    /// Changes how many lines the scrollback keeps, dropping the oldest ones beyond it.
    void setScrollbackLimit(int64_t lines);
    /// The current scrollback limit in lines.
    int64_t scrollbackLimit() const;

    /// Width of the screen in cells.
    int columns() const;
    /// Height of the screen in cells.
    int rows() const;
    /// The cursor of the screen in use (primary or alternate).
    Cursor cursor() const;
    /// The cursor as an absolute position.
    AbsPos cursorPosition() const;
    /// The modes the program has set.
    const Modes& modes() const;
    /// The last title set by OSC 0/2 (empty until one is set).
    const std::string& title() const;

    /// The oldest line still kept (the floor: older lines were dropped).
    int64_t firstRetainedLine() const;
    /// The absolute line of the live screen's row 0.
    int64_t screenTopLine() const;
    /// Lines kept above the live screen (scrollback lines in use).
    int64_t linesAboveScreen() const;
    /// A line by absolute number: any retained scrollback line or live screen row; nullopt when
    /// it was dropped or lies beyond the screen.
    std::optional<LineView> line(int64_t absoluteLine) const;
    /// Text of the cells from start up to, not including, end, as a copy would give it: the
    /// trailing empty cells of each line are dropped, and a line that does not wrap ends in "\n".
    std::string text(AbsPos start, AbsPos end) const;
    /// The shell-integration marks (OSC 133) of a line are in line(n)->promptMarks(); these are
    /// the latest of each kind, wherever they are now, and which kind came last.
    const LatestPromptMarks& latestPromptMarks() const;
    /// The pointer shape the program asked for (OSC 22), as it named it: an X cursor-font name
    /// ("xterm", "hand2", "watch") or a CSS one ("pointer", "text", "wait"). Empty when it asked
    /// for none, after a full reset and once the alternate screen is left.
    const std::string& pointerShape() const;

    /// The OSC 8 hyperlink of a cell (either half of a wide character), if it has one.
    std::optional<Hyperlink> hyperlinkAt(AbsPos cell) const;
    /// The hyperlink a cell's Cell::hyperlink() number names; nullptr for 0. Cells with the
    /// same number belong to the same link (same target and id), wherever they are.
    const Hyperlink* hyperlink(uint16_t number) const;

    /// Begins a selection at a cell (replacing any selection).
    void startSelection(AbsPos cell, CellSide side, SelectionUnit unit);
    /// Moves the selection's moving end, keeping its unit.
    void extendSelection(AbsPos cell, CellSide side);
    /// Selects exactly this range (the ends are moved off the middle of wide characters).
    void setSelection(SelectionRange range);
    /// Drops the selection.
    void clearSelection();
    /// The selected cells, if any are selected.
    std::optional<SelectionRange> selection() const;
    /// The text of the selected cells (empty without a selection).
    std::string selectedText() const;

    /// What changed on the screen since the last call; resets the record.
    Damage takeDamage();

    /// Size of one cell in device pixels, for the CSI 14 t / 16 t reports.
    void setCellPixelSize(int width, int height);
    /// The host's default colours, reported by OSC 10/11/12 and restored by OSC 110/111/112.
    void setDefaultColors(Rgb foreground, Rgb background, Rgb cursor);
    /// Sets the host's value of a palette entry, reported by OSC 4 and restored by OSC 104.
    void setHostPaletteColor(int index, Rgb color);
    /// A palette entry as currently in effect (the program may have changed it with OSC 4).
    Rgb paletteColor(int index) const;
    /// The default foreground in effect.
    Rgb defaultForeground() const;
    /// The default background in effect.
    Rgb defaultBackground() const;
    /// The cursor colour in effect.
    Rgb cursorColor() const;
    /// The selection's background and foreground a program chose (OSC 17, OSC 19); unset, a
    /// selection shows in reverse video.
    std::optional<Rgb> selectionBackground() const;
    std::optional<Rgb> selectionForeground() const;
    /// The colour a program chose, and enabled, for text with this attribute when its foreground
    /// is the default (OSC 5 and 106: Bold, Underline, Blink, Italic; Inverse for the background
    /// of reversed text).
    std::optional<Rgb> specialColor(Attribute attribute) const;
    /// The RGB value of a cell colour; Default resolves to the default foreground or background.
    Rgb resolve(Color color, bool isForeground) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace term
