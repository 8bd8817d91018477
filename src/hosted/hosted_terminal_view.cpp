/*
 * Joins a child process to a terminal model and paints that model as a widget. Output chunks are
 * fed to the model; after a batch, outputProcessed() gathers the damage and asks the scheduler for
 * a frame, which repaintChangedRows() turns into update rectangles for paintEvent(). Keys, pastes,
 * drops and mouse reports travel the other way, as bytes written to the process. Lines carry
 * absolute numbers that stay put while the screen scrolls, and displayOffset() relates them to the
 * view's rows. State holds the model, the scroll position and what changed since the last repaint.
 */
#include "hosted/hosted_terminal_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDropEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleHints>
#include <QSysInfo>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "hosted/accessible_text_events.h"
#include "hosted/cell_geometry.h"
#include "hosted/click_counter.h"
#include "hosted/cursor_blink.h"
#include "hosted/dropped_paths.h"
#include "hosted/edge_drag_scroll.h"
#include "hosted/find_bar.h"
#include "hosted/key_translation.h"
#include "hosted/link_detection.h"
#include "hosted/mouse_report.h"
#include "hosted/paste_encoding.h"
#include "hosted/pointer_shape.h"
#include "hosted/process_connection.h"
#include "hosted/reflow_pacer.h"
#include "hosted/repaint_scheduler.h"
#include "hosted/scrollback_search.h"
#include "hosted/terminal_accessible.h"
#include "hosted/terminal_event_bridge.h"
#include "hosted/terminal_painter.h"
#include "hosted/zoom_keys.h"
#include "pty/window_size.h"
#include "terminal/key_encoder.h"
#include "terminal/terminal.h"

namespace {

// The grid's size until the first layout; updateGeometryFromSize() then fits it to the widget.
constexpr int kInitialColumns = 80;
constexpr int kInitialRows = 24;
// These two shape only minimumSizeHint(). A widget squeezed below that still gets a grid, down to
// one column and one row.
constexpr int kMinimumColumns = 20;
constexpr int kMinimumRows = 2;
constexpr int kDefaultScrollbackLines = 1000;
constexpr int kDefaultFontPoints = 12;
constexpr int kWheelLinesPerStep = 3;
// Qt gives wheel angles in eighths of a degree, so 120 is the usual notch of 15 degrees. Finer
// deltas are summed until they reach it.
constexpr int kWheelStepAngle = 120;
constexpr qreal kClickSlopPixels = 4;
constexpr int kFindBarWidth = 420;
constexpr int kBellFlashMs = 150;
constexpr qreal kBellFlashOpacity = 0.25;
constexpr int kSearchRefreshMs = 250;

// The alpha is dropped here; setDefaultColors() hands it to the painter separately.
term::Rgb toRgb(const QColor& color)
{
    return term::Rgb{uint8_t(color.red()), uint8_t(color.green()), uint8_t(color.blue())};
}

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QByteArray toBytes(const std::string& text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// The terminal size for the child, with the text area in device pixels.
pty::WindowSize windowSizeOf(const HostedTerminalView& view)
{
    // Cells are measured in logical pixels and may be fractional, so the whole extent is scaled
    // and rounded once instead of cell by cell: 80 columns of 8.5 at a ratio of 2 give 1360 device
    // pixels.
    const QSizeF cell = view.cellSize();
    const qreal scale = hosted::devicePixelRatio(&view);
    return pty::WindowSize{uint16_t(view.columns()), uint16_t(view.rows()),
        uint16_t(std::lround(view.columns() * cell.width() * scale)),
        uint16_t(std::lround(view.rows() * cell.height() * scale))};
}

} // namespace

struct HostedTerminalView::State {
    // The callbacks reach the other members through view.state_, which is not set until this
    // constructor has returned, and `process` is created later still. None of them may therefore
    // run during construction.
    explicit State(HostedTerminalView& view)
        : bridge(view), terminal(kInitialColumns, kInitialRows, kDefaultScrollbackLines),
          scheduler([&view] { view.repaintChangedRows(); },
              [&view] { return view.state_->process->hasOutputWaiting(); }),
          blink([&view] { view.update(view.cursorRect().toAlignedRect().adjusted(-2, -2, 2, 2)); }),
          reflowPacer([&view] { view.updateGeometryFromSize(); }), accessibleEvents(view),
          clicks(QGuiApplication::styleHints()->mouseDoubleClickInterval(), kClickSlopPixels),
          edgeScroll([&view](int lines) { view.scrollSelectionDrag(lines); })
    {}

    // Declared before the terminal, which keeps a pointer to it as its listener, so it is
    // destroyed after the terminal.
    hosted::TerminalEventBridge bridge;
    term::Terminal terminal;
    hosted::RepaintScheduler scheduler;
    hosted::CursorBlink blink;
    QTimer bellFlash;
    hosted::ReflowPacer reflowPacer;
    hosted::TerminalPainter painter;
    hosted::AccessibleTextEvents accessibleEvents;
    hosted::ClickCounter clicks;
    hosted::EdgeDragScroll edgeScroll;
    QElapsedTimer clock;
    // The scroll bar and the find bar are child widgets that Qt deletes with the view; these
    // pointers own nothing.
    QScrollBar* scrollBar = nullptr;
    hosted::FindBar* findBar = nullptr;
    hosted::ScrollbackSearch search;
    // The match from which next and previous go on, and which the painter is given apart from the
    // other matches. Empty when nothing was found and after the find bar closes.
    std::optional<term::SelectionRange> currentMatch;
    /// While output arrives with the find bar open, the search follows it at this pace.
    QTimer searchRefresh;
    /// After a refresh that found nothing: the live screen's top line then. The history above it
    /// does not change, so the next refresh looks only from there down.
    std::optional<int64_t> matchlessAbove;
    /// The link under the pointer while Ctrl is held.
    std::optional<hosted::TerminalLink> hoveredLink;

    QFont font;
    // The size of one cell in logical pixels, worked out for the ratio kept in `scale`. Both are
    // set together in applyCellGeometry(), and a differing ratio later shows that they are out of
    // date.
    QSizeF cell;
    qreal scale = 0;
    QColor foreground = Qt::white;
    QColor background = Qt::black;
    // The colour behind a translucent background. While it is set the view is declared opaque to
    // Qt, even with a background alpha below 255.
    std::optional<QColor> backdrop;
    bool altSendsEscape = false;
    bool backspaceSendsControlH = false;
    bool mouseReportingAllowed = false;
    int scrollbackLines = kDefaultScrollbackLines;
    // The menu stays the caller's. The pointer turns null when the menu is deleted, so it is
    // tested before each use.
    QPointer<QMenu> contextMenu;

    /// The absolute line in the view's top row while scrolled back; nothing while the view follows
    /// the live screen.
    std::optional<int64_t> scrolledTop;
    QString preedit;
    // Wheel angle not yet used up, with its sign, for the vertical and the sideways axis. It must
    // outlive the single event, or small touchpad deltas would never add up to a step.
    int wheelRemainder = 0;
    int sideWheelRemainder = 0;
    bool selecting = false;
    /// Where the pointer was at the last move of a selection drag.
    QPointF dragPosition;
    // Lets motion within one cell go unreported.
    std::optional<term::AbsPos> lastReportedCell;
    bool synchronizedOutput = false;
    /// Whether the alternate screen was in use at the last output, for the pointer's shape.
    bool alternateScreen = false;

    // What changed since the last repaint, in live-screen rows.
    bool fullRedraw = true;
    // Rows gathered from several output batches until repaintChangedRows() clears them.
    std::vector<bool> dirtyRows;
    // The cursor as the last repaint left it. Its row has to be painted again when the cursor
    // moves away, or the old cursor would stay on the screen.
    term::AbsPos paintedCursor;
    bool paintedCursorVisible = true;
    term::CursorShape paintedCursorShape = term::CursorShape::Block;
    uint64_t paintedFrames = 0;

    // Last: it calls into the view, so it goes first when the state is destroyed.
    std::unique_ptr<hosted::ProcessConnection> process;
};

HostedTerminalView::HostedTerminalView(QWidget* parent)
    : QWidget(parent), state_(std::make_unique<State>(*this))
{
    State& s = *state_;
    s.clock.start();
    s.terminal.setListener(&s.bridge);
    s.process = std::make_unique<hosted::ProcessConnection>(
        [this](std::string_view chunk) { processOutput(chunk); },
        [this](bool outputWaiting) {
            // The scheduler hears whether more output is waiting before outputProcessed() can ask
            // it for a frame, so that request is judged by the present state of the process.
            state_->scheduler.setBehind(outputWaiting);
            if (!outputWaiting)
                state_->scheduler.outputDrained();
            // Last: what it reports may close the view.
            outputProcessed();
        });
    connect(s.process.get(), &hosted::ProcessConnection::exited, this,
        &HostedTerminalView::processTerminated);

    s.scrollBar = new QScrollBar(Qt::Vertical, this);
    s.scrollBar->setCursor(Qt::ArrowCursor);
    // Opaque, so its own repaints never make the view repaint the rows beneath it.
    s.scrollBar->setAutoFillBackground(true);
    // A click on the bar must not take the keyboard away from the terminal.
    s.scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(s.scrollBar, &QScrollBar::valueChanged, this,
        [this](int value) { scrollToLine(oldestLine() + value); });

    // The timer's running state is the flash itself: paintEvent() tints the view while it is
    // active, and the update at its end paints the view without the tint.
    s.bellFlash.setSingleShot(true);
    s.bellFlash.setInterval(kBellFlashMs);
    connect(&s.bellFlash, &QTimer::timeout, this, [this] { update(); });

    // Single-shot, and started only while idle, so steady output gives a refresh about every 250
    // ms instead of pushing it back for ever.
    s.searchRefresh.setSingleShot(true);
    s.searchRefresh.setInterval(kSearchRefreshMs);
    connect(&s.searchRefresh, &QTimer::timeout, this, &HostedTerminalView::refreshSearch);

    s.findBar = new hosted::FindBar(this);
    connect(s.findBar, &hosted::FindBar::queryChanged, this, &HostedTerminalView::searchFor);
    connect(s.findBar, &hosted::FindBar::nextRequested, this,
        [this] { findMatch(hosted::SearchDirection::Up); });
    connect(s.findBar, &hosted::FindBar::previousRequested, this,
        [this] { findMatch(hosted::SearchDirection::Down); });
    connect(s.findBar, &hosted::FindBar::closed, this, &HostedTerminalView::findBarClosed);

    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAutoFillBackground(false);
    setCursor(Qt::IBeamCursor);
    // Motion without a button shows links under Ctrl, and reaches programs in any-event mode.
    setMouseTracking(true);
    setAcceptDrops(true);
    hosted::installTerminalAccessibility();
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && screen->refreshRate() > 0) {
        // Rounded down, so that frames are not paced slower than the screen: 60 Hz gives 16 ms and
        // 144 Hz gives 6 ms. With no known refresh rate both keep the interval they were built
        // with.
        s.scheduler.setFrameIntervalMs(int(std::floor(1000.0 / screen->refreshRate())));
        s.reflowPacer.setFrameIntervalMs(int(std::floor(1000.0 / screen->refreshRate())));
    }
    // Has to follow the creation of the process and both bars: it lays the bars out, may resize
    // the process and may run outputProcessed(), which uses them all. The colours come after it
    // because they go into the scroll bar's palette.
    setTerminalFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setDefaultColors(s.foreground, s.background);
}

HostedTerminalView::~HostedTerminalView() = default;

// --- the child process -----------------------------------------------------------------------

bool HostedTerminalView::startProcess(const QString& executable, const QStringList& arguments,
    const QStringList& environment, const QString& directory)
{
    pty::LaunchRequest request;
    request.executable = executable.toStdString();
    for (const QString& argument : arguments)
        request.arguments.push_back(argument.toStdString());
    for (const QString& entry : environment)
        request.environment.push_back(entry.toStdString());
    request.workingDirectory = directory.toStdString();
    // The child starts with the grid's present size; later changes reach it through
    // updateGeometryFromSize(). If the start fails, false is returned and no size is announced.
    request.size = windowSizeOf(*this);
    if (!state_->process->start(request))
        return false;
    emit sizeChanged(columns(), rows());
    return true;
}

void HostedTerminalView::terminateProcess() { state_->process->terminate(); }

bool HostedTerminalView::isProcessRunning() const { return state_->process->isRunning(); }

int HostedTerminalView::childFileDescriptor() const { return state_->process->masterFd(); }

std::optional<QString> HostedTerminalView::foregroundWorkingDirectory() const
{
    // An unknown directory and an empty one are both reported as nothing, so callers need only one
    // test.
    const std::optional<std::string> directory = state_->process->foregroundWorkingDirectory();
    if (!directory || directory->empty())
        return std::nullopt;
    return fromUtf8(*directory);
}

std::optional<pty::ForegroundProgram> HostedTerminalView::foregroundProgram() const
{
    // Asked first because the descriptor and the process id stand for the child only while it
    // runs; the system may give an ended process's id to another one.
    if (!isProcessRunning())
        return std::nullopt;
    return pty::foregroundProgram(state_->process->masterFd(), state_->process->childPid());
}

// --- input and output ------------------------------------------------------------------------

void HostedTerminalView::processOutput(std::string_view chunk) { state_->terminal.feed(chunk); }

// Puts text into the model as though it were output. No batch from the process ends here, so
// outputProcessed() has to be called by hand for the text to appear.
void HostedTerminalView::feedText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    state_->terminal.feed(std::string_view(bytes.constData(), size_t(bytes.size())));
    outputProcessed();
}

// The way for what the user types or pastes: the cursor's blinking starts over and the view
// returns to the live screen. Mouse and focus reports and the wheel's cursor keys use
// writeToProcess() instead, so that they leave a scrolled view where it is.
void HostedTerminalView::sendBytes(const QByteArray& bytes)
{
    state_->blink.restart();
    scrollToBottom();
    writeToProcess(bytes);
}

void HostedTerminalView::writeToProcess(const QByteArray& bytes)
{
    state_->process->write(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void HostedTerminalView::insertText(const QString& text) { sendBytes(text.toUtf8()); }

void HostedTerminalView::outputProcessed()
{
    State& s = *state_;
    // Taking the damage also hands over the duty to remember it. It is merged into State rather
    // than stored over it, because several batches can pass before one frame is painted.
    const term::Damage damage = s.terminal.takeDamage();
    bool changed = damage.fullRedraw;
    s.fullRedraw = s.fullRedraw || damage.fullRedraw;
    // The row count may have changed since the last batch. Added rows start clean, and the loop
    // stops at the shorter of the two lists.
    s.dirtyRows.resize(size_t(rows()), false);
    for (size_t row = 0; row < damage.rows.size() && row < s.dirtyRows.size(); ++row) {
        if (!damage.rows[row])
            continue;
        s.dirtyRows[row] = true;
        changed = true;
    }
    const term::Cursor cursor = s.terminal.cursor();
    // Compared with the cursor last painted, not with that of the previous batch: a cursor that
    // moves away and back between two frames asks for no frame by itself.
    if (s.terminal.cursorPosition() != s.paintedCursor ||
        cursor.visible != s.paintedCursorVisible || cursor.shape != s.paintedCursorShape) {
        changed = true;
    }
    // The history below the view may have been dropped, or grown under it.
    if (s.scrolledTop && *s.scrolledTop < oldestLine())
        s.scrolledTop = oldestLine();
    // The bar's maximum still dates from the last repaint. A history of another length therefore
    // needs a frame even if no row changed, since the bar is brought up to date in
    // repaintChangedRows().
    changed = changed || s.scrollBar->maximum() != int(liveScreenTopLine() - oldestLine());

    // A program can ask for its changes to appear together. The hold is set or lifted before
    // contentChanged(), so the request for a frame already falls under the new state.
    const bool synchronized = s.terminal.modes().synchronizedOutput;
    if (synchronized != s.synchronizedOutput) {
        s.synchronizedOutput = synchronized;
        s.scheduler.setHeld(synchronized);
    }
    if (changed)
        s.scheduler.contentChanged();
    if (changed && s.findBar->isVisible() && !s.searchRefresh.isActive())
        s.searchRefresh.start();
    // The pointer's shape depends on which screen is in use, and may have to change without the
    // mouse moving.
    if (isAlternateScreenActive() != s.alternateScreen) {
        s.alternateScreen = isAlternateScreenActive();
        refreshPointerShape();
    }
    updateCursorBlink();
    // Stays at the end: the events delivered here may lead to the view being closed, so nothing
    // after this call may touch the state.
    s.bridge.deliverPending();
}

// Runs when the scheduler grants a frame. It only marks areas for painting; the drawing itself
// follows in paintEvent().
void HostedTerminalView::repaintChangedRows()
{
    State& s = *state_;
    syncScrollBar();
    const qreal rowHeight = s.cell.height();
    const int textWidth = textAreaWidth();
    const auto updateScreenRow = [&](int64_t screenRow) {
        const int64_t visibleRow = liveScreenTopLine() + screenRow - displayOffset();
        if (visibleRow < 0 || visibleRow >= rows())
            return;
        // Cells can have fractional heights, so the rectangle is widened to whole pixels. At a
        // height of 17.4, row 2 spans 34.8 to 52.2; the rectangle starts at 34 and is 19 high,
        // which covers the pixels shared with both neighbours.
        const int top = int(std::floor(visibleRow * rowHeight));
        // The margin below the last row shows that row's background, so it changes with it.
        const int bottom =
            visibleRow == rows() - 1 ? height() : top + int(std::ceil(rowHeight)) + 1;
        update(QRect(0, top, textWidth, bottom - top));
    };
    if (s.fullRedraw) {
        update(QRect(0, 0, textWidth, height()));
    } else {
        for (size_t row = 0; row < s.dirtyRows.size(); ++row) {
            if (s.dirtyRows[row])
                updateScreenRow(int64_t(row));
        }
        // Both the row the cursor left and the row it is in now are painted, whether or not their
        // text changed.
        const term::AbsPos cursor = s.terminal.cursorPosition();
        updateScreenRow(s.paintedCursor.line - liveScreenTopLine());
        updateScreenRow(cursor.line - liveScreenTopLine());
    }
    s.fullRedraw = false;
    std::fill(s.dirtyRows.begin(), s.dirtyRows.end(), false);
    // From here on outputProcessed() measures cursor changes against this frame.
    s.paintedCursor = s.terminal.cursorPosition();
    s.paintedCursorVisible = s.terminal.cursor().visible;
    s.paintedCursorShape = s.terminal.cursor().shape;
    // Accessibility events go out once per frame, not once per batch of output.
    s.accessibleEvents.report();
}

// Asks the scheduler rather than calling update(), so that several changes share a frame and the
// scroll bar is brought in line along with the rows.
void HostedTerminalView::redrawAll()
{
    state_->fullRedraw = true;
    state_->scheduler.contentChanged();
}

// --- configuration ---------------------------------------------------------------------------

void HostedTerminalView::setTerminalFont(const QFont& font)
{
    State& s = *state_;
    s.font = font;
    // A font sized in pixels has a point size of -1 and the other way round, so only when both are
    // unset does the font lack a size.
    if (s.font.pointSizeF() <= 0 && s.font.pixelSize() <= 0)
        s.font.setPointSize(kDefaultFontPoints);
    s.font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
    // The cell has to be measured first, because the next call divides the widget's size by it.
    applyCellGeometry();
    updateGeometryFromSize();
    redrawAll();
}

QFont HostedTerminalView::terminalFont() const { return state_->font; }

void HostedTerminalView::setBackdropColor(const QColor& color)
{
    State& s = *state_;
    if (s.backdrop == color)
        return;
    // Taken before the painter gets the new backdrop, to be compared with the resulting colour
    // afterwards.
    const QColor shown = s.painter.defaultBackgroundOf(s.terminal.defaultBackground());
    s.backdrop = color;
    s.painter.setBackdrop(color);
    updateOpacity();
    // Through a nearly opaque background most steps of the colour behind change no pixel.
    if (s.painter.defaultBackgroundOf(s.terminal.defaultBackground()) != shown)
        redrawAll();
}

void HostedTerminalView::updateOpacity()
{
    // An opaque background covers everything beneath, which then need not be painted first.
    setAttribute(
        Qt::WA_OpaquePaintEvent, state_->background.alpha() == 255 || state_->backdrop.has_value());
}

void HostedTerminalView::setDefaultColors(const QColor& foreground, const QColor& background)
{
    State& s = *state_;
    s.foreground = foreground;
    s.background = background;
    s.terminal.setDefaultColors(toRgb(foreground), toRgb(background), toRgb(foreground));
    // The terminal's colours have no alpha, so the translucency of text and background is known to
    // the painter alone.
    s.painter.setDefaultAlpha(foreground.alpha(), background.alpha());
    updateOpacity();
    // The scroll bar takes the terminal's colours: its trough the background, its handle between
    // the background and the text.
    QColor trough = background;
    // The bar fills its own background and has to cover what is beneath it, so a translucent
    // terminal background is made solid for it.
    trough.setAlpha(255);
    // Seven parts background to three parts text: white on black gives a handle of 30 % grey.
    QColor handle = QColor::fromRgbF(float(trough.redF() * 0.7 + foreground.redF() * 0.3),
        float(trough.greenF() * 0.7 + foreground.greenF() * 0.3),
        float(trough.blueF() * 0.7 + foreground.blueF() * 0.3));
    QPalette colors = s.scrollBar->palette();
    // Which palette roles a scroll bar is drawn with depends on the widget style, so the trough
    // and the handle colours are each set for several roles.
    for (const QPalette::ColorRole role :
        {QPalette::Window, QPalette::Base, QPalette::AlternateBase})
        colors.setColor(role, trough);
    for (const QPalette::ColorRole role :
        {QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark})
        colors.setColor(role, handle);
    colors.setColor(QPalette::Shadow, trough.darker(150));
    colors.setColor(QPalette::WindowText, foreground);
    colors.setColor(QPalette::ButtonText, foreground);
    s.scrollBar->setPalette(colors);
    redrawAll();
}

void HostedTerminalView::setAnsiColors(const std::array<QColor, 16>& colors)
{
    for (size_t index = 0; index < colors.size(); ++index)
        state_->terminal.setHostPaletteColor(int(index), toRgb(colors[index]));
    redrawAll();
}

QColor HostedTerminalView::paletteColor(int index) const
{
    const term::Rgb rgb = state_->terminal.paletteColor(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QColor HostedTerminalView::defaultForeground() const { return state_->foreground; }

QColor HostedTerminalView::defaultBackground() const { return state_->background; }

void HostedTerminalView::setAltSendsEscape(bool enabled) { state_->altSendsEscape = enabled; }

bool HostedTerminalView::altSendsEscape() const { return state_->altSendsEscape; }

void HostedTerminalView::setBackspaceSendsControlH(bool enabled)
{
    state_->backspaceSendsControlH = enabled;
}

bool HostedTerminalView::backspaceSendsControlH() const { return state_->backspaceSendsControlH; }

void HostedTerminalView::setMouseReportingAllowed(bool allowed)
{
    state_->mouseReportingAllowed = allowed;
}

bool HostedTerminalView::mouseReportingAllowed() const { return state_->mouseReportingAllowed; }

// A negative number counts as 0. A lower limit can drop lines that the view is showing;
// outputProcessed() then moves the view to the oldest line left and notices the bar's new range.
void HostedTerminalView::setScrollbackLines(int lines)
{
    state_->scrollbackLines = std::max(lines, 0);
    state_->terminal.setScrollbackLimit(state_->scrollbackLines);
    outputProcessed();
}

int HostedTerminalView::scrollbackLines() const { return state_->scrollbackLines; }

void HostedTerminalView::setContextMenu(QMenu* menu) { state_->contextMenu = menu; }

QMenu* HostedTerminalView::contextMenu() const { return state_->contextMenu; }

// --- what the terminal shows -----------------------------------------------------------------

int HostedTerminalView::columns() const { return state_->terminal.columns(); }

int HostedTerminalView::rows() const { return state_->terminal.rows(); }

// The row is counted from the top of the live screen, not of the view; cursorRect() allows for
// scrolling.
term::ScreenPos HostedTerminalView::cursorPosition() const
{
    const term::Cursor cursor = state_->terminal.cursor();
    return term::ScreenPos{cursor.row, cursor.column};
}

// The absolute line in the view's top row. It is clamped on reading because output can drop old
// lines before outputProcessed() has corrected `scrolledTop`: a view left at 150 reads as 200 once
// the history starts at 200.
int64_t HostedTerminalView::displayOffset() const
{
    const int64_t bottom = liveScreenTopLine();
    if (!state_->scrolledTop)
        return bottom;
    return std::clamp(*state_->scrolledTop, oldestLine(), bottom);
}

int64_t HostedTerminalView::liveScreenTopLine() const { return state_->terminal.screenTopLine(); }

int64_t HostedTerminalView::oldestLine() const { return state_->terminal.firstRetainedLine(); }

int64_t HostedTerminalView::cursorLine() const { return state_->terminal.cursorPosition().line; }

std::optional<int64_t> HostedTerminalView::bufferLineAtVisibleRow(int row) const
{
    if (row < 0 || row >= rows())
        return std::nullopt;
    return displayOffset() + row;
}

std::optional<term::LineView> HostedTerminalView::lineAt(int64_t line) const
{
    return state_->terminal.line(line);
}

const term::LatestPromptMarks& HostedTerminalView::latestPromptMarks() const
{
    return state_->terminal.latestPromptMarks();
}

term::MouseTracking HostedTerminalView::programMouseMode() const
{
    return state_->terminal.modes().mouseTracking;
}

bool HostedTerminalView::isAlternateScreenActive() const
{
    return state_->terminal.modes().alternateScreen;
}

bool HostedTerminalView::isBracketedPasteActive() const
{
    return state_->terminal.modes().bracketedPaste;
}

std::optional<Qt::CursorShape> HostedTerminalView::programPointerShape() const
{
    if (!isAlternateScreenActive())
        return std::nullopt;
    return hosted::pointerShapeNamed(state_->terminal.pointerShape());
}

// The hand shown over a link is left alone; showLinkUnderPointer() brings the other shape back
// when the link is no longer hovered.
void HostedTerminalView::refreshPointerShape()
{
    if (!state_->hoveredLink)
        updatePointerShape(mapFromGlobal(QCursor::pos()));
}

void HostedTerminalView::updatePointerShape(QPointF)
{
    setCursor(programPointerShape().value_or(Qt::IBeamCursor));
}

void HostedTerminalView::scrollToBottom() { scrollToLine(liveScreenTopLine()); }

bool HostedTerminalView::isScrolledToBottom() const
{
    return displayOffset() == liveScreenTopLine();
}

void HostedTerminalView::scrollToLine(int64_t line)
{
    State& s = *state_;
    const int64_t before = displayOffset();
    // Reaching the live screen clears the position instead of storing it. A stored number would
    // pin the view to that line while new output scrolls on beneath it.
    if (line >= liveScreenTopLine()) {
        s.scrolledTop.reset();
    } else {
        s.scrolledTop = std::max(line, oldestLine());
    }
    // Compares what is really shown, after clamping, so scrolling further at either end costs no
    // repaint.
    if (displayOffset() == before)
        return;
    redrawAll();
}

void HostedTerminalView::scrollByLines(int64_t lines) { scrollToLine(displayOffset() + lines); }

void HostedTerminalView::syncScrollBar()
{
    State& s = *state_;
    // The range and the value are changed from the view's side. Unblocked, valueChanged would call
    // scrollToLine() with values from the middle of the update.
    const QSignalBlocker quiet(s.scrollBar);
    // With the oldest line at 500, the live screen at 1500 and the view at 1490, the range becomes
    // 0 to 1000 and the value 990.
    s.scrollBar->setRange(0, int(liveScreenTopLine() - oldestLine()));
    s.scrollBar->setPageStep(rows());
    s.scrollBar->setValue(int(displayOffset() - oldestLine()));
}

// --- selection and clipboard -----------------------------------------------------------------

bool HostedTerminalView::hasSelection() const { return selectedRange().has_value(); }

std::optional<QString> HostedTerminalView::selectedText() const
{
    if (!hasSelection())
        return std::nullopt;
    return fromUtf8(state_->terminal.selectedText());
}

std::optional<term::SelectionRange> HostedTerminalView::selectedRange() const
{
    const std::optional<term::SelectionRange> range = state_->terminal.selection();
    // A range whose start is not before its end holds no text. Treating it as no selection keeps
    // copy() and publishPrimarySelection() from replacing the clipboard with nothing.
    if (!range || !(range->start < range->end))
        return std::nullopt;
    return range;
}

void HostedTerminalView::clearSelection()
{
    state_->terminal.clearSelection();
    redrawAll();
}

// Also offers the text as the primary selection, just as releasing the mouse after a drag does.
void HostedTerminalView::selectRange(const term::SelectionRange& range)
{
    state_->terminal.setSelection(range);
    publishPrimarySelection();
    redrawAll();
}

void HostedTerminalView::copy()
{
    if (const std::optional<QString> text = selectedText()) {
        QGuiApplication::clipboard()->setText(*text, QClipboard::Clipboard);
    }
}

void HostedTerminalView::paste() { pasteFrom(QClipboard::Clipboard); }

void HostedTerminalView::pasteFrom(QClipboard::Mode source)
{
    const QString text = QGuiApplication::clipboard()->text(source);
    if (!text.isEmpty())
        sendPastedText(text);
}

void HostedTerminalView::pasteDropped(const QString& text) { sendPastedText(text); }

void HostedTerminalView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void HostedTerminalView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    // A source may offer both URLs and text for the same files. The URLs win, so that paths arrive
    // quoted for the shell.
    const QString text = data->hasUrls() ? hosted::shellQuotedDrop(data->urls()) : data->text();
    if (text.isEmpty())
        return;
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
    pasteDropped(text);
}

// Clipboard text and dropped text both pass through here, so they are encoded alike for the
// program's present paste mode.
void HostedTerminalView::sendPastedText(const QString& text)
{
    sendBytes(hosted::encodePaste(text, isBracketedPasteActive()));
}

void HostedTerminalView::publishPrimarySelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only some platforms have a selection clipboard, such as X11; elsewhere selecting text leaves
    // the clipboard untouched.
    if (!clipboard->supportsSelection())
        return;
    if (const std::optional<QString> text = selectedText()) {
        clipboard->setText(*text, QClipboard::Selection);
    }
}

// --- the bell --------------------------------------------------------------------------------

void HostedTerminalView::ringBell()
{
    QApplication::beep();
    // Starting a running timer begins its interval again, so bells in quick succession prolong one
    // flash.
    state_->bellFlash.start();
    update();
    if (!isVisible() || !isActiveWindow())
        QApplication::alert(window());
}

bool HostedTerminalView::isBellFlashing() const { return state_->bellFlash.isActive(); }

// --- search ----------------------------------------------------------------------------------

void HostedTerminalView::openFindBar()
{
    // The bar may still hold the text of an earlier search, so that search is run again at once
    // against the present contents.
    state_->findBar->open();
    searchFor(state_->findBar->query());
}

bool HostedTerminalView::isFindBarOpen() const { return state_->findBar->isVisible(); }

std::optional<term::SelectionRange> HostedTerminalView::currentSearchMatch() const
{
    return state_->currentMatch;
}

void HostedTerminalView::searchFor(const hosted::SearchQuery& query)
{
    State& s = *state_;
    s.search.setQuery(query);
    s.currentMatch.reset();
    // A new search starts below the screen's last row and goes up the history.
    findMatch(hosted::SearchDirection::Up);
}

void HostedTerminalView::findMatch(hosted::SearchDirection direction)
{
    State& s = *state_;
    const term::AbsPos bottom{liveScreenTopLine() + rows(), 0};
    const term::AbsPos top{oldestLine(), -1};
    const bool up = direction == hosted::SearchDirection::Up;
    const term::AbsPos from = s.currentMatch ? s.currentMatch->start : bottom;
    std::optional<term::SelectionRange> found = s.search.find(s.terminal, from, direction);
    // At the end of the history the search goes round to the other end.
    if (!found && s.currentMatch)
        found = s.search.find(s.terminal, up ? bottom : top, direction);
    s.currentMatch = found;
    s.matchlessAbove.reset();
    showSearchStatus();
    if (found &&
        (found->start.line < displayOffset() || found->start.line >= displayOffset() + rows()))
        scrollToLine(found->start.line - rows() / 2);
    redrawAll();
}

void HostedTerminalView::showSearchStatus()
{
    State& s = *state_;
    // An empty text is as unusable as a faulty expression, but only the latter is worth telling
    // the user about.
    if (!s.search.isUsable()) {
        s.findBar->setStatus(
            s.search.query().text.isEmpty() ? QString() : QStringLiteral("Invalid expression"));
    } else {
        s.findBar->setStatus(s.currentMatch ? QString() : QStringLiteral("No matches"));
    }
}

void HostedTerminalView::refreshSearch()
{
    State& s = *state_;
    if (!s.findBar->isVisible() || !s.search.isUsable())
        return;
    if (s.currentMatch) {
        // The current match stays while its text is still there.
        const int64_t line = s.currentMatch->start.line;
        // Looks again at the match's own first line and compares whole ranges, so a match that was
        // overwritten or has shifted counts as gone.
        const std::vector<term::SelectionRange> matches =
            s.search.matchesTouching(s.terminal, line, line);
        if (std::find(matches.begin(), matches.end(), *s.currentMatch) != matches.end())
            return;
        // Lines above the live screen may hold other matches, so the shortcut past them is dropped
        // along with the match.
        s.currentMatch.reset();
        s.matchlessAbove.reset();
    }
    const term::AbsPos bottom{liveScreenTopLine() + rows(), 0};
    // Starts over from the bottom, going up no further than the lines already known to hold
    // nothing. Unlike findMatch() it does not scroll, so incoming output cannot pull the view away
    // from what is being read.
    s.currentMatch = s.search.find(
        s.terminal, bottom, hosted::SearchDirection::Up, s.matchlessAbove.value_or(oldestLine()));
    if (!s.currentMatch)
        s.matchlessAbove = liveScreenTopLine();
    showSearchStatus();
    redrawAll();
}

void HostedTerminalView::findBarClosed()
{
    state_->currentMatch.reset();
    state_->searchRefresh.stop();
    setFocus(Qt::OtherFocusReason);
    redrawAll();
}

// --- geometry --------------------------------------------------------------------------------

QSizeF HostedTerminalView::cellSize() const { return state_->cell; }

uint64_t HostedTerminalView::paintedFrames() const { return state_->paintedFrames; }

// Uses the bar's size hint rather than its geometry, which is not yet set when the first layout
// asks for this width.
int HostedTerminalView::textAreaWidth() const
{
    return std::max(width() - state_->scrollBar->sizeHint().width(), 0);
}

void HostedTerminalView::applyCellGeometry()
{
    State& s = *state_;
    s.scale = hosted::devicePixelRatio(this);
    s.cell = hosted::cellGeometry(s.font, s.scale);
    s.painter.setFont(s.font, s.cell, s.scale);
    // Painter and model have to agree on the cell; the model is given it in whole device pixels.
    s.terminal.setCellPixelSize(
        int(std::lround(s.cell.width() * s.scale)), int(std::lround(s.cell.height() * s.scale)));
    // Tells an enclosing layout that minimumSizeHint(), which is made of cells, has changed.
    updateGeometry();
}

QSize HostedTerminalView::minimumSizeHint() const
{
    const QSizeF cell = state_->cell;
    return QSize(
        int(std::ceil(kMinimumColumns * cell.width())) + state_->scrollBar->sizeHint().width(),
        int(std::ceil(kMinimumRows * cell.height())));
}

void HostedTerminalView::updateGeometryFromSize()
{
    State& s = *state_;
    // The window may have moved to a screen of another pixel density.
    if (hosted::devicePixelRatio(this) != s.scale)
        applyCellGeometry();
    // The bars are placed before any of the early returns below, so they follow the widget even
    // when the grid keeps its size or a reflow is put off.
    const int barWidth = s.scrollBar->sizeHint().width();
    s.scrollBar->setGeometry(width() - barWidth, 0, barWidth, height());
    const int findWidth = std::min(kFindBarWidth, textAreaWidth());
    s.findBar->setGeometry(
        textAreaWidth() - findWidth, 0, findWidth, s.findBar->sizeHint().height());
    if (width() <= 0 || height() <= 0)
        return;
    // Only whole cells count: a text area 805 wide with cells of 10 gives 80 columns and leaves 5
    // pixels over. The lower bound of 1 keeps the grid from becoming empty.
    const int newColumns = std::max(int(std::floor(textAreaWidth() / s.cell.width())), 1);
    const int newRows = std::max(int(std::floor(height() / s.cell.height())), 1);
    if (newColumns == columns() && newRows == rows())
        return;
    // A new width reflows the whole history: while an edge is dragged, once per frame.
    const bool reflows = newColumns != columns();
    // Nothing is lost by leaving here. The pacer calls this method again later, and it then reads
    // the widget's size afresh, so the last size of a drag is the one that counts. A change of
    // rows alone is not held back.
    if (reflows && !s.reflowPacer.mayReflowNow())
        return;
    QElapsedTimer reflowTime;
    reflowTime.start();
    s.terminal.resize(newColumns, newRows);
    // The history's lines are numbered anew.
    s.matchlessAbove.reset();
    // The pacer is told the cost in nanoseconds so that it can take it into account.
    if (reflows)
        s.reflowPacer.reflowTook(reflowTime.nsecsElapsed());
    // A line number from before the reflow would point at other text, so the view goes back to the
    // live screen.
    s.scrolledTop.reset();
    // windowSizeOf() reads the model's columns and rows, so the child is told only after the model
    // has been resized.
    s.process->resize(windowSizeOf(*this));
    outputProcessed();
    redrawAll();
    emit sizeChanged(columns(), rows());
}

// Finds the cell and the half of it under a point. Points outside the grid are drawn to the
// nearest cell, which drags past an edge rely on; linkUnder() rejects such points itself before
// calling this.
std::pair<term::AbsPos, term::CellSide> HostedTerminalView::cellAt(QPointF position) const
{
    const QSizeF cell = state_->cell;
    const int row = std::clamp(int(std::floor(position.y() / cell.height())), 0, rows() - 1);
    const int64_t line = displayOffset() + row;
    // A double-width or double-height line shows half the columns, each two cells wide.
    const std::optional<term::LineView> view = lineAt(line);
    const bool doubleSize = view && view->lineSize() != term::LineSize::Single;
    const qreal width = doubleSize ? 2 * cell.width() : cell.width();
    const int shown = doubleSize ? std::max(columns() / 2, 1) : columns();
    // On a double-size line of an 80-column grid with cells of 10, there are 40 columns of 20. At
    // x = 130 the column is 6, which starts at 120, and the 10 pixels beyond that put the point in
    // the right half.
    const int column = std::clamp(int(std::floor(position.x() / width)), 0, shown - 1);
    const bool rightHalf = position.x() - column * width >= width / 2;
    // Past the last column, the pointer is after the line's last cell.
    const bool pastEnd = position.x() >= shown * width;
    return {term::AbsPos{line, column},
        rightHalf || pastEnd ? term::CellSide::Right : term::CellSide::Left};
}

// --- events ----------------------------------------------------------------------------------

void HostedTerminalView::paintEvent(QPaintEvent* event)
{
    State& s = *state_;
    const QRect textArea(0, 0, textAreaWidth(), height());
    // The strip under the scroll bar is left out, as the bar paints it.
    const QRect area = event->rect() & textArea;
    if (area.isEmpty())
        return;
    QPainter painter(this);
    const qreal rowHeight = s.cell.height();
    hosted::FrameState frame;
    frame.topLine = displayOffset();
    frame.rows = rows();
    frame.selection = selectedRange();
    // The program may hide the cursor, and blinking hides it for part of the time; it is drawn
    // only when neither does.
    frame.cursorShown = s.terminal.cursor().visible && s.blink.isShown();
    frame.cursorHollow = !(hasFocus() && isActiveWindow());
    const auto rowAt = [&](int y) { return int(std::floor(y / rowHeight)); };
    if (s.findBar->isVisible()) {
        // Matches are looked up only for the rows about to be painted, so a long history adds
        // nothing to the cost of a frame.
        frame.searchMatches = s.search.matchesTouching(
            s.terminal, frame.topLine + rowAt(area.top()), frame.topLine + rowAt(area.bottom()));
        frame.currentMatch = s.currentMatch;
    }
    if (s.hoveredLink) {
        frame.linkCells = s.hoveredLink->cells;
        frame.linkHyperlink = s.hoveredLink->hyperlink;
    }
    // Each rectangle of what changed on its own: two changed rows far apart (a program's status
    // line and the cursor's row) do not repaint every row between them.
    const qreal textBottom = rows() * rowHeight;
    for (const QRect& changed : event->region()) {
        const QRect part = changed & textArea;
        if (part.isEmpty())
            continue;
        // A changed rectangle may cut through rows or cover only part of their width. The clip
        // keeps each pass to its own pixels, so translucent colours are not laid twice where two
        // rectangles touch the same row.
        painter.setClipRect(part);
        s.painter.paintRows(
            painter, s.terminal, frame, rowAt(part.top()), rowAt(part.bottom()), textArea.width());
        // Below the last whole row the background continues, translucent like the cells.
        if (part.bottom() >= textBottom) {
            s.painter.paintMargin(painter, s.terminal, frame,
                QRectF(0, textBottom, textArea.width(), height() - textBottom));
        }
    }
    // The preedit text and the bell's tint go over the finished rows, so the clip is widened again
    // to the whole changed area.
    painter.setClipRect(area);
    if (!s.preedit.isEmpty())
        s.painter.paintPreedit(painter, s.terminal, cursorRect(), s.preedit);
    if (s.bellFlash.isActive()) {
        painter.setOpacity(kBellFlashOpacity);
        painter.fillRect(area, s.foreground);
    }
    ++s.paintedFrames;
}

void HostedTerminalView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateGeometryFromSize();
}

void HostedTerminalView::keyPressEvent(QKeyEvent* event)
{
    State& s = *state_;
    // The modifiers must match exactly: with Ctrl held as well, the key goes on to the program.
    // The view's own shortcuts are tested before translation and never reach the child.
    if (event->modifiers() == Qt::ShiftModifier &&
        (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        scrollByLines(event->key() == Qt::Key_PageUp ? -rows() : rows());
        return;
    }
    // For key events Qt's modifiers() already counts the key itself, so Ctrl is set on its press
    // and clear on its release. There is no return here, as the program may want the key too.
    if (event->key() == Qt::Key_Control)
        showLinkUnderPointer(mapFromGlobal(QCursor::pos()), event->modifiers());
    if (event->key() == Qt::Key_F &&
        event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        openFindBar();
        return;
    }
    if (const std::optional<hosted::ZoomKey> zoom = hosted::zoomKeyOf(*event)) {
        if (zoom->kind == hosted::ZoomKey::Kind::Reset)
            emit zoomResetRequested();
        else
            emit zoomRequested(zoom->steps);
        return;
    }
    // Keys that type text come as key input when every key is to be a code, and with Super held
    // once the program asked for unambiguous keys (Super+a is then CSI 97;9u, not "a").
    const uint8_t flags = s.terminal.modes().keyboardFlags;
    const bool everyKeyAsInput = (flags & term::ReportAllKeys) ||
        ((flags & term::DisambiguateKeys) && (event->modifiers() & Qt::MetaModifier));
    const hosted::KeyMeaning meaning =
        hosted::translateKey(*event, s.altSendsEscape, everyKeyAsInput);
    // Text is sent as it is, a key goes through the encoder, and anything else is left to the base
    // class, which lets a parent widget have it.
    if (const QString* text = std::get_if<QString>(&meaning)) {
        insertText(*text);
    } else if (const term::KeyInput* key = std::get_if<term::KeyInput>(&meaning)) {
        sendKey(*key);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void HostedTerminalView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        showLinkUnderPointer(mapFromGlobal(QCursor::pos()), event->modifiers());
    // Qt reports auto-repeat as release and press pairs: the repeated presses stand for them.
    if (!(state_->terminal.modes().keyboardFlags & term::ReportKeyEventTypes) ||
        event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Asks for key input throughout, because text has no form for a release; a result that is text
    // is dropped.
    const hosted::KeyMeaning meaning = hosted::translateKey(*event, state_->altSendsEscape, true);
    if (const term::KeyInput* key = std::get_if<term::KeyInput>(&meaning))
        sendKey(*key);
}

void HostedTerminalView::sendKey(const term::KeyInput& key)
{
    State& s = *state_;
    term::KeyOptions options;
    options.altSendsEscape = s.altSendsEscape;
    options.backspaceSendsControlH = s.backspaceSendsControlH;
    const std::string bytes = term::encodeKey(key, s.terminal.modes(), options);
    // A key without an encoding sends nothing and so does not scroll the view down either.
    if (!bytes.empty())
        sendBytes(toBytes(bytes));
}

void HostedTerminalView::inputMethodEvent(QInputMethodEvent* event)
{
    // The text being composed is shown at the cursor until the input method commits it.
    state_->preedit = event->preeditString();
    // One event can commit some text and go on composing more, so both strings are taken from it.
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    redrawAll();
    event->accept();
}

// Where the cursor falls in the view, for blinking, preedit text and the input method. When
// scrolled back it may lie below the widget: with the live screen at 500, the view at 470 and the
// cursor in row 3, it is in view row 33.
QRectF HostedTerminalView::cursorRect() const
{
    const term::ScreenPos cursor = cursorPosition();
    const int64_t visibleRow = liveScreenTopLine() + cursor.row - displayOffset();
    const QSizeF cell = state_->cell;
    return QRectF(
        cursor.column * cell.width(), visibleRow * cell.height(), cell.width(), cell.height());
}

QVariant HostedTerminalView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImFont: return state_->font;
    case Qt::ImCursorRectangle: return cursorRect().toAlignedRect();
    default: return QWidget::inputMethodQuery(query);
    }
}

void HostedTerminalView::mousePressEvent(QMouseEvent* event)
{
    startSelectionGesture(*event, false);
}

void HostedTerminalView::mouseDoubleClickEvent(QMouseEvent* event)
{
    startSelectionGesture(*event, true);
}

void HostedTerminalView::startSelectionGesture(QMouseEvent& event, bool isDoubleClick)
{
    State& s = *state_;
    event.accept();
    // Tested before mouse reporting, so Ctrl+click opens a link even when the program has the
    // mouse. Without a link under the pointer the click goes on as usual.
    if (event.button() == Qt::LeftButton && (event.modifiers() & Qt::ControlModifier)) {
        if (const std::optional<hosted::TerminalLink> link = linkUnder(event.position())) {
            openLink(link->target);
            return;
        }
    }
    if (reportsMouseTo(event)) {
        sendMouseReport(hosted::MouseAction::Press, event);
        return;
    }
    if (event.button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection())
            pasteFrom(QClipboard::Selection);
        return;
    }
    if (event.button() != Qt::LeftButton) {
        event.ignore();
        return;
    }
    const auto [cell, side] = cellAt(event.position());
    // Qt reports the third of three quick clicks as an ordinary press, so the counter works out
    // the unit from the position, the time and the double-click flag.
    const term::SelectionUnit unit =
        s.clicks.press(event.position(), s.clock.elapsed(), isDoubleClick);
    s.terminal.startSelection(cell, side, unit);
    // Until the release this also turns mouse reports off, so a drag begun as a selection stays
    // one even if the program asks for the mouse meanwhile.
    s.selecting = true;
    redrawAll();
}

void HostedTerminalView::mouseMoveEvent(QMouseEvent* event)
{
    State& s = *state_;
    showLinkUnderPointer(event->position(), event->modifiers());
    if (reportsMouseTo(*event)) {
        sendMouseReport(hosted::MouseAction::Motion, *event);
        return;
    }
    if (!s.selecting || !(event->buttons() & Qt::LeftButton))
        return;
    // Dragging past the top or bottom edge scrolls, so a selection can reach into the history.
    s.dragPosition = event->position();
    // May scroll at once and thereby call scrollSelectionDrag(), which reads `dragPosition`; that
    // is why the position is stored first.
    s.edgeScroll.pointerAt(event->position().y(), height());
    const auto [cell, side] = cellAt(event->position());
    s.terminal.extendSelection(cell, side);
    redrawAll();
    event->accept();
}

void HostedTerminalView::scrollSelectionDrag(int lines)
{
    State& s = *state_;
    // The timer may fire after the selection has ended otherwise than by a release seen here; it
    // then stops itself.
    if (!s.selecting) {
        s.edgeScroll.stop();
        return;
    }
    scrollByLines(lines);
    const auto [cell, side] = cellAt(s.dragPosition);
    s.terminal.extendSelection(cell, side);
    redrawAll();
}

void HostedTerminalView::mouseReleaseEvent(QMouseEvent* event)
{
    State& s = *state_;
    if (reportsMouseTo(*event)) {
        sendMouseReport(hosted::MouseAction::Release, *event);
        return;
    }
    if (event->button() != Qt::LeftButton || !s.selecting)
        return;
    const auto [cell, side] = cellAt(event->position());
    s.terminal.extendSelection(cell, side);
    s.selecting = false;
    s.edgeScroll.stop();
    publishPrimarySelection();
    redrawAll();
    event->accept();
}

// The one test that divides the mouse between the program and the view; presses, moves, releases,
// the wheel and the context menu all ask it.
bool HostedTerminalView::reportsMouseTo(const QInputEvent& event) const
{
    // Only full-screen programs get reports; Shift keeps the view's own selection, as in xterm.
    return state_->mouseReportingAllowed && isAlternateScreenActive() &&
        programMouseMode() != term::MouseTracking::None && !state_->selecting &&
        !(event.modifiers() & Qt::ShiftModifier);
}

void HostedTerminalView::sendMouseReport(hosted::MouseAction action, const QSinglePointEvent& event)
{
    State& s = *state_;
    const term::AbsPos cell = cellAt(event.position()).first;
    const bool pixelReports = s.terminal.modes().mouseEncoding == term::MouseEncoding::SgrPixels;
    // A move inside the same cell tells the program nothing new, unless it asked for positions in
    // pixels. Presses, releases and wheel steps are not filtered.
    if (action == hosted::MouseAction::Motion && s.lastReportedCell == cell && !pixelReports)
        return;
    s.lastReportedCell = cell;
    // A report names one button. When several are held, left goes before middle and middle before
    // right.
    const auto buttonOf = [](Qt::MouseButtons buttons) {
        if (buttons & Qt::LeftButton)
            return hosted::MouseButton::Left;
        if (buttons & Qt::MiddleButton)
            return hosted::MouseButton::Middle;
        if (buttons & Qt::RightButton)
            return hosted::MouseButton::Right;
        return hosted::MouseButton::None;
    };
    hosted::MouseReport report;
    report.action = action;
    const bool isWheel = action != hosted::MouseAction::Press &&
        action != hosted::MouseAction::Release && action != hosted::MouseAction::Motion;
    // A move has no button of its own in Qt, so the held ones are used, while a press or release
    // names the button that changed. For the wheel the action already tells the direction.
    report.button = isWheel                     ? hosted::MouseButton::Left
        : action == hosted::MouseAction::Motion ? buttonOf(event.buttons())
                                                : buttonOf(event.button());
    report.column = cell.column;
    report.row = int(cell.line - liveScreenTopLine());
    // Kept inside the text area before scaling to device pixels: x = 900 in an area 800 wide at a
    // ratio of 2 becomes 799 * 2 = 1598.
    report.pixelX =
        int(std::floor(std::clamp(event.position().x(), 0.0, textAreaWidth() - 1.0) * s.scale));
    report.pixelY =
        int(std::floor(std::clamp(event.position().y(), 0.0, height() - 1.0) * s.scale));
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Shift is not passed on, since an event with Shift held is kept for the view by
    // reportsMouseTo().
    if (modifiers & Qt::AltModifier)
        report.modifiers |= hosted::MouseAlt;
    if (modifiers & Qt::ControlModifier)
        report.modifiers |= hosted::MouseControl;
    const std::string bytes = hosted::encodeMouseReport(report, s.terminal.modes());
    if (!bytes.empty())
        writeToProcess(toBytes(bytes));
}

void HostedTerminalView::wheelEvent(QWheelEvent* event)
{
    State& s = *state_;
    event->accept();
    // Takes the whole steps out of the summed angle and keeps the rest. Three deltas of 50 make
    // 150: one step, with 30 left over. Division rounds towards zero, so turning the other way
    // works the same with negative numbers.
    const auto takeSteps = [](int& remainder, int delta) {
        remainder += delta;
        const int steps = remainder / kWheelStepAngle;
        remainder -= steps * kWheelStepAngle;
        return steps;
    };
    // Both axes are drained before it is decided who gets the event, so no angle builds up unseen
    // and jumps out later.
    const int steps = takeSteps(s.wheelRemainder, event->angleDelta().y());
    const int sideSteps = takeSteps(s.sideWheelRemainder, event->angleDelta().x());
    if (event->modifiers() & Qt::ControlModifier) {
        if (steps != 0)
            emit zoomRequested(steps);
        return;
    }
    if (reportsMouseTo(*event)) {
        const auto repeat = [&](int count, hosted::MouseAction positive,
                                hosted::MouseAction negative) {
            for (int step = 0; step < std::abs(count); ++step)
                sendMouseReport(count > 0 ? positive : negative, *event);
        };
        // A program gets one report for each step, up and left being the positive directions.
        repeat(steps, hosted::MouseAction::WheelUp, hosted::MouseAction::WheelDown);
        repeat(sideSteps, hosted::MouseAction::WheelLeft, hosted::MouseAction::WheelRight);
        return;
    }
    if (isAlternateScreenActive()) {
        // Alternate scroll (mode 1007): pagers and full-screen programs scroll by cursor keys.
        if (!s.terminal.modes().alternateScroll) {
            event->ignore();
            return;
        }
        term::KeyInput key;
        // With no whole step this picks Down, but the loop below then runs zero times and nothing
        // is sent. Two steps make six key presses, written in one go.
        key.key = steps > 0 ? term::Key::Up : term::Key::Down;
        const std::string bytes = term::encodeKey(key, s.terminal.modes());
        std::string all;
        for (int line = 0; line < std::abs(steps) * kWheelLinesPerStep; ++line)
            all += bytes;
        if (!all.empty())
            writeToProcess(toBytes(all));
        return;
    }
    // Qt counts turning away from the user as positive, while older lines have smaller numbers,
    // hence the sign: one step up scrolls by -3 lines.
    if (steps != 0)
        scrollByLines(-int64_t(steps) * kWheelLinesPerStep);
}

void HostedTerminalView::contextMenuEvent(QContextMenuEvent* event)
{
    // While the program has the mouse, the right button is its own; holding Shift brings the
    // view's menu back.
    if (reportsMouseTo(*event)) {
        event->ignore();
        return;
    }
    const std::optional<hosted::TerminalLink> link = linkUnder(event->pos());
    if (!link) {
        if (!state_->contextMenu) {
            event->ignore();
            return;
        }
        state_->contextMenu->popup(event->globalPos());
        event->accept();
        return;
    }
    // Over a link, the link's own commands come first, then the view's menu.
    auto* menu = new QMenu(this);
    // A new menu is built for each request, so it has to delete itself once closed or they would
    // pile up as children of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copied by value, because the link is gone by the time an entry is chosen.
    const QString target = link->target;
    connect(menu->addAction(QStringLiteral("Open Link")), &QAction::triggered, this,
        [this, target] { openLink(target); });
    connect(menu->addAction(QStringLiteral("Copy Link Address")), &QAction::triggered, this,
        [target] { QGuiApplication::clipboard()->setText(target, QClipboard::Clipboard); });
    if (state_->contextMenu) {
        menu->addSeparator();
        // The actions are shared, not moved: they still belong to the view's own menu and outlive
        // this one.
        menu->addActions(state_->contextMenu->actions());
    }
    menu->popup(event->globalPos());
    event->accept();
}

// --- links -----------------------------------------------------------------------------------

std::optional<hosted::TerminalLink> HostedTerminalView::linkUnder(QPointF position) const
{
    // cellAt() would draw a point in the margin to the nearest cell and find that cell's link, so
    // points outside the grid are turned away first.
    if (position.x() < 0 || position.y() < 0 || position.x() >= columns() * state_->cell.width() ||
        position.y() >= rows() * state_->cell.height()) {
        return std::nullopt;
    }
    return hosted::linkAt(state_->terminal, cellAt(position).first);
}

void HostedTerminalView::showLinkUnderPointer(QPointF position, Qt::KeyboardModifiers modifiers)
{
    State& s = *state_;
    std::optional<hosted::TerminalLink> link;
    if (modifiers & Qt::ControlModifier)
        link = linkUnder(position);
    // Called on every move of the pointer; without this test each move would repaint the whole
    // view.
    if (link == s.hoveredLink)
        return;
    s.hoveredLink = link;
    if (link)
        setCursor(Qt::PointingHandCursor);
    else
        updatePointerShape(position);
    redrawAll();
}

void HostedTerminalView::openLink(const QString& target)
{
    // A target that openableUrl() does not turn into a URL is passed over without a message.
    if (const std::optional<QUrl> url = hosted::openableUrl(target, QSysInfo::machineHostName()))
        QDesktopServices::openUrl(*url);
}

std::optional<QString> HostedTerminalView::hoveredLinkTarget() const
{
    if (!state_->hoveredLink)
        return std::nullopt;
    return state_->hoveredLink->target;
}

void HostedTerminalView::leaveEvent(QEvent* event)
{
    // A point outside the view and no modifier give no link, so the highlight goes away even if
    // Ctrl is still held.
    showLinkUnderPointer(QPointF(-1, -1), Qt::NoModifier);
    QWidget::leaveEvent(event);
}

void HostedTerminalView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    focusChanged(true);
}

void HostedTerminalView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    focusChanged(false);
}

void HostedTerminalView::focusChanged(bool focused)
{
    // Focus reporting (mode 1004): CSI I on focus in, CSI O on focus out.
    if (state_->terminal.modes().focusReporting)
        writeToProcess(focused ? "\x1b[I" : "\x1b[O");
    // Both the blinking and the hollow form of the cursor depend on focus, so the cursor has to be
    // looked at anew and painted.
    updateCursorBlink();
    redrawAll();
}

void HostedTerminalView::updateCursorBlink()
{
    const term::Cursor cursor = state_->terminal.cursor();
    // Brought up to date after each batch of output and on changes of focus or activation; only a
    // visible, blinking cursor in the focused view of the active window blinks.
    state_->blink.setActive(cursor.visible && cursor.blinking && hasFocus() && isActiveWindow());
}

void HostedTerminalView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The window can lose or gain activation apart from the view's own focus events, and the
    // cursor's look depends on both.
    if (event->type() == QEvent::ActivationChange) {
        updateCursorBlink();
        redrawAll();
    }
}

bool HostedTerminalView::focusNextPrevChild(bool /*next*/)
{
    // Tab and Backtab belong to the program in the terminal.
    return false;
}
