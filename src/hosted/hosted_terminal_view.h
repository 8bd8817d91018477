#pragma once

#include <QByteArray>
#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "pty/foreground_program.h"
#include "terminal/key_input.h"
#include "terminal/line_view.h"
#include "terminal/modes.h"
#include "terminal/positions.h"
#include "terminal/selection.h"

class QInputEvent;
class QMenu;
class QScrollBar;
class QSinglePointEvent;

namespace hosted {
enum class MouseAction : uint8_t;
enum class SearchDirection;
struct SearchQuery;
struct TerminalLink;
} // namespace hosted

/// A terminal widget that hosts a child process on its own pseudo-terminal: it feeds the child's
/// output to the emulator core, draws the core's cells, turns keys, input-method text, clicks and
/// pastes into bytes for the child, and reports the child's size, title, directory and end.
///
/// Coordinates. Lines are absolute and stable: line numbers count from the first line this
/// terminal ever had and never shift when the scrollback drops its oldest lines (a line below
/// oldestLine() is gone). The text area starts at the widget's top-left corner, with no padding,
/// and its cells have the size hosted::cellGeometry() gives for the view's font, so a widget coordinate
/// names the same cell for drawing and for clicks; the vertical scroll bar sits to its right.
///
/// Process events are Qt signals (sizeChanged, titleChanged, currentDirectoryChanged,
/// processTerminated), always emitted on the main thread; a connection ends with its receiver,
/// so the view never keeps a receiver alive.
///
/// Writes. sendBytes() and writeToProcess() share one queue: bytes reach the child in call order,
/// whatever the pseudo-terminal can take at the moment, and no write blocks the UI thread.
class HostedTerminalView : public QWidget {
    Q_OBJECT

public:
    explicit HostedTerminalView(QWidget* parent = nullptr);
    ~HostedTerminalView() override;

    // --- the child process -------------------------------------------------------------------

    /// Starts `executable` (also its argument zero) with `arguments` after it, exactly
    /// `environment` ("NAME=value" entries) and `directory` as its working directory, on a new
    /// pseudo-terminal of the view's current size. Ignored (false) while a child is running or when
    /// no pseudo-terminal can be had; an executable that cannot run still starts a child, which ends
    /// with 127.
    bool startProcess(const QString& executable, const QStringList& arguments,
        const QStringList& environment, const QString& directory);
    /// Closes the pseudo-terminal and sends SIGTERM to the child; it is still reaped and
    /// processTerminated still follows.
    void terminateProcess();
    /// Whether a child was started and has not yet been seen to end.
    bool isProcessRunning() const;
    /// The master side of the pseudo-terminal, or -1 when there is none.
    int childFileDescriptor() const;
    /// The working directory of the terminal's foreground process group, or nothing when it
    /// cannot be had.
    std::optional<QString> foregroundWorkingDirectory() const;
    /// The program in the terminal's foreground (the child itself, or one it started), or
    /// nothing when none is running or it cannot be told.
    std::optional<pty::ForegroundProgram> foregroundProgram() const;

    // --- input and output --------------------------------------------------------------------

    /// Processes `text` (as UTF-8) exactly as if the child had written it, control characters
    /// included. It does not pass through processOutput().
    void feedText(const QString& text);
    /// Scrolls the view to the bottom so the cursor shows, then writes `bytes` to the child.
    void sendBytes(const QByteArray& bytes);
    /// Writes `bytes` to the child without touching the view's scroll position.
    void writeToProcess(const QByteArray& bytes);
    /// Typed text and input-method commits arrive here; the default sends the text's UTF-8 bytes
    /// with sendBytes().
    virtual void insertText(const QString& text);

    // --- configuration -----------------------------------------------------------------------

    void setTerminalFont(const QFont& font);
    QFont terminalFont() const;
    /// Default text colour and default cell background. The background's alpha is kept: the
    /// widget paints it translucently so what lies behind the view shows through.
    void setDefaultColors(const QColor& foreground, const QColor& background);
    QColor defaultForeground() const;
    QColor defaultBackground() const;
    /// The opaque colour the window shows behind the view. Once the view knows it, it paints its
    /// translucent background composed over that colour itself and is opaque, so what lies
    /// beneath is no longer painted with each of its repaints.
    void setBackdropColor(const QColor& color);
    /// The 16 ANSI colours (indexes 0–15 of the palette); a program may still change them with
    /// OSC 4 and restore these with OSC 104.
    void setAnsiColors(const std::array<QColor, 16>& colors);
    /// A palette entry as it is in effect.
    QColor paletteColor(int index) const;
    /// Alt+key sends ESC followed by the key.
    void setAltSendsEscape(bool enabled);
    bool altSendsEscape() const;
    /// Backspace sends Control-H (0x08) when true, DEL (0x7F) when false.
    void setBackspaceSendsControlH(bool enabled);
    bool backspaceSendsControlH() const;
    /// When true, a program on the alternate screen that asked for mouse events (modes 9, 1000,
    /// 1002, 1003) gets presses, releases, motion and the wheel as reports, and Shift-clicks still
    /// select. On the primary screen, or when false, mouse events never reach the program; clicks
    /// and drags act on the view's own selection, and the wheel on the alternate screen sends
    /// cursor keys while the program keeps alternate scroll (mode 1007) on.
    void setMouseReportingAllowed(bool allowed);
    bool mouseReportingAllowed() const;
    /// How many lines the scrollback keeps above the live screen.
    void setScrollbackLines(int lines);
    int scrollbackLines() const;
    /// Shown on a right click; the view does not take ownership. Null shows none.
    void setContextMenu(QMenu* menu);
    QMenu* contextMenu() const;

    // --- what the terminal shows -------------------------------------------------------------

    /// The emulator's column count.
    int columns() const;
    /// The number of rows the view shows (the live screen's height).
    int rows() const;
    /// The cursor's column and row; the row counts from the live screen's first row (0), whatever
    /// the view's scroll position.
    term::ScreenPos cursorPosition() const;
    /// The absolute line shown in the view's top row.
    int64_t displayOffset() const;
    /// The absolute line of the live screen's first row; the scrollback holds the lines from
    /// oldestLine() up to it.
    int64_t liveScreenTopLine() const;
    /// The oldest absolute line still kept.
    int64_t oldestLine() const;
    /// The cursor's absolute line: liveScreenTopLine() + cursorPosition().row, scrolled or not.
    int64_t cursorLine() const;
    /// The absolute line shown at visible row `row`, or nothing outside 0 ≤ row < rows().
    std::optional<int64_t> bufferLineAtVisibleRow(int row) const;
    /// Read access to an absolute line (used length, cell text, wide-character placeholders), or
    /// nothing when the line is gone or does not exist yet. Valid until the terminal is next fed,
    /// resized or cleared, so read it at once.
    std::optional<term::LineView> lineAt(int64_t line) const;
    /// The latest shell-integration marks of each kind (the lines' own are in lineAt()).
    const term::LatestPromptMarks& latestPromptMarks() const;
    /// The mouse events the program asked for; MouseTracking::None when it asked for none.
    term::MouseTracking programMouseMode() const;
    bool isAlternateScreenActive() const;
    /// Whether the program asked for bracketed paste (mode 2004).
    bool isBracketedPasteActive() const;
    /// The pointer shape a full-screen program asked for (OSC 22), while the alternate screen is
    /// in use and the name is one Qt has a shape for.
    std::optional<Qt::CursorShape> programPointerShape() const;
    /// Sets the pointer's shape for where it is now (see updatePointerShape()).
    void refreshPointerShape();

    /// Scrolls the view so the live screen shows.
    void scrollToBottom();
    /// Whether the view shows the live screen.
    bool isScrolledToBottom() const;

    // --- selection and clipboard -------------------------------------------------------------

    /// True while a non-empty selection is shown.
    bool hasSelection() const;
    /// The selected text (lines joined with line feeds, wrapped lines joined without), or nothing.
    std::optional<QString> selectedText() const;
    /// The selected cells, or nothing when no non-empty selection is shown.
    std::optional<term::SelectionRange> selectedRange() const;
    void clearSelection();
    /// Selects exactly the cells of `range` (and sets the PRIMARY selection).
    void selectRange(const term::SelectionRange& range);
    /// Puts the selected text on the clipboard; does nothing without a selection.
    virtual void copy();
    /// Pastes the clipboard's text.
    void paste();
    /// Pastes the text of `source` (the clipboard, or PRIMARY for a middle click) through
    /// sendPastedText(). Every paste of the view goes through here.
    virtual void pasteFrom(QClipboard::Mode source);
    /// Pastes what was dropped on the view (files as shell-quoted paths, see dropped_paths.h, or
    /// text) through sendPastedText(), as a middle click pastes.
    virtual void pasteDropped(const QString& text);
    /// Sends `text` as pasted: control characters other than tab, line feed and carriage return
    /// removed, line feeds sent as carriage returns, and wrapped in ESC [200~ … ESC [201~ when the
    /// program asked for bracketed paste.
    void sendPastedText(const QString& text);

    /// The bell (BEL): the system beep, a brief flash of the view, and the desktop's attention
    /// hint (QApplication::alert) when the view is not in sight (another tab, or a window in
    /// the background).
    void ringBell();
    /// Whether the bell's flash is showing.
    bool isBellFlashing() const;

    // --- search ------------------------------------------------------------------------------

    /// Opens the find bar over the view (Ctrl+Shift+F). Each change of its query searches from
    /// the bottom up; every match on screen is highlighted and the current one is scrolled into
    /// view. While output arrives the search follows it a few times a second: the current match
    /// stays while its text does, else the newest match becomes current. Closing the bar gives
    /// the focus back to the view.
    void openFindBar();
    bool isFindBarOpen() const;
    /// The match the find bar is at, while it is open and found one.
    std::optional<term::SelectionRange> currentSearchMatch() const;

    // --- links -------------------------------------------------------------------------------

    /// The target of the link underlined under the pointer (Ctrl held over a URL or an OSC 8
    /// hyperlink), if any. Ctrl+click opens it with the desktop's opener, as does "Open Link" of
    /// the context menu over it; see hosted::openableUrl for what opens.
    std::optional<QString> hoveredLinkTarget() const;

    // --- painting ------------------------------------------------------------------------------

    /// Cell size of the current font at this widget's device pixel ratio (see cell_geometry.h).
    QSizeF cellSize() const;
    /// Room for 20 columns and 2 rows beside the scroll bar: a terminal squeezed narrower shows
    /// nothing of use, and bash 5.2's line editor corrupts its memory when it is resized among
    /// widths of a few columns.
    QSize minimumSizeHint() const override;
    /// How many paint passes have run since the view was made.
    uint64_t paintedFrames() const;

signals:
    /// The terminal's size in cells changed (also once when a child starts).
    void sizeChanged(int columns, int rows);
    /// The program set the window title (OSC 0 or 2).
    void titleChanged(const QString& title);
    /// The program reported its directory (OSC 7): the raw text, usually a file:// URL, possibly
    /// empty.
    void currentDirectoryChanged(const QString& text);
    /// The child ended: its exit code for a normal exit, 128 + the signal number when a signal
    /// killed it, nothing when no status could be had.
    void processTerminated(std::optional<int> exitCode);
    /// Ctrl+plus, Ctrl+minus or Ctrl with the wheel: `steps` steps towards a larger (positive) or
    /// smaller font.
    void zoomRequested(int steps);
    /// Ctrl+0: back to the saved font size.
    void zoomResetRequested();

protected:
    /// Every chunk the child writes passes through here before the emulator sees it; the default
    /// hands it to the emulator.
    virtual void processOutput(std::string_view chunk);
    /// Sets the pointer's shape for `position`, called as the pointer moves and when the
    /// program's own shape changes: the program's shape, else the I-beam. A link under Ctrl
    /// shows the pointing hand instead.
    virtual void updatePointerShape(QPointF position);

    // Event handlers. The mouse handlers take widget coordinates, so a subclass may call them
    // directly with synthesised events (press, drag, release) to make a selection.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    /// Sends key releases to a program that asked for them.
    void keyReleaseEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void outputProcessed();
    /// Encodes a key event for the program's modes and sends it.
    void sendKey(const term::KeyInput& key);
    void repaintChangedRows();
    void redrawAll();
    void updateOpacity();
    void scrollToLine(int64_t line);
    void scrollByLines(int64_t lines);
    /// Scrolls a selection drag whose pointer is past an edge, extending the selection with it.
    void scrollSelectionDrag(int lines);
    void syncScrollBar();
    void publishPrimarySelection();
    int textAreaWidth() const;
    QRectF cursorRect() const;
    void applyCellGeometry();
    void updateGeometryFromSize();
    std::pair<term::AbsPos, term::CellSide> cellAt(QPointF position) const;
    void startSelectionGesture(QMouseEvent& event, bool isDoubleClick);
    bool reportsMouseTo(const QInputEvent& event) const;
    void sendMouseReport(hosted::MouseAction action, const QSinglePointEvent& event);
    void focusChanged(bool focused);
    void updateCursorBlink();
    void searchFor(const hosted::SearchQuery& query);
    void findMatch(hosted::SearchDirection direction);
    void findBarClosed();
    void refreshSearch();
    void showSearchStatus();
    std::optional<hosted::TerminalLink> linkUnder(QPointF position) const;
    void showLinkUnderPointer(QPointF position, Qt::KeyboardModifiers modifiers);
    void openLink(const QString& target);

    struct State;
    std::unique_ptr<State> state_;
};
