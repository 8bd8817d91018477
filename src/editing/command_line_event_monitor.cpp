#include "editing/command_line_event_monitor.h"

#include "editing/editing_key_rules.h"
#include "editing/native_terminal_view.h"
#include "editing/visible_cell.h"
#include "hosted/cell_geometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

CommandLineEventMonitor::CommandLineEventMonitor(
    NativeTerminalView* view, QWidget* tabPage, QObject* parent)
    : QObject(parent), view_(view), tabPage_(tabPage)
{
    view_->installEventFilter(this);
}

CommandLineEventMonitor::~CommandLineEventMonitor()
{
    if (view_) {
        view_->removeEventFilter(this);
    }
}

bool CommandLineEventMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (view_ && watched == view_) {
            pressWasDoubleClick_ = event->type() == QEvent::MouseButtonDblClick;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (view_ && watched == view_ && isTabShownInActiveWindow()) {
            handleLeftMouseUp(*static_cast<QMouseEvent*>(event));
        }
        break;
    case QEvent::ShortcutOverride: {
        // Sent to the focus widget first; one inside the view passes it up to the view.
        QWidget* focus = QApplication::focusWidget();
        if (view_ && focus && watched == view_ && (focus == view_ || view_->isAncestorOf(focus)) &&
            isTabShownInActiveWindow()) {
            handleKeyDown(*static_cast<QKeyEvent*>(event));
        }
        break;
    }
    default: break;
    }
    return false;
}

bool CommandLineEventMonitor::isTabShownInActiveWindow() const
{
    return tabPage_ && tabPage_->isVisible() && tabPage_->window() == QApplication::activeWindow();
}

void CommandLineEventMonitor::handleLeftMouseUp(const QMouseEvent& event)
{
    constexpr Qt::KeyboardModifiers kNonShiftModifiers =
        Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.button() != Qt::LeftButton || pressWasDoubleClick_ ||
        (event.modifiers() & kNonShiftModifiers) ||
        view_->programMouseMode() != term::MouseTracking::None) {
        return;
    }
    const QSizeF cellSize =
        hosted::cellGeometry(view_->terminalFont(), hosted::devicePixelRatio(view_));
    const std::optional<VisibleCell> cell =
        cellAtPoint(event.position(), view_->size(), cellSize, view_->columns(), view_->rows());
    if (!cell || view_->hasSelection()) {
        return;
    }
    // The clicked row is named by its buffer line, so a click on scrolled-back output is never
    // taken for the input.
    if (const std::optional<int64_t> line = view_->bufferLineAtVisibleRow(cell->row)) {
        view_->moveCursorToClickedCell(term::AbsPos{*line, cell->column});
    }
}

void CommandLineEventMonitor::handleKeyDown(const QKeyEvent& event)
{
    const EditingKey key{event.key(), event.modifiers(), event.text()};
    // Select-input, undo and redo have one route, the menu's shortcut (or the menu item itself),
    // which the key reaches after this filter.
    if (editingKeyRule(key) != EditingKeyRule::Other) {
        return;
    }
    // A key held for an echo comes back here when it is released.
    if (view_->isHoldingKeys()) {
        return;
    }
    // Taking in a suggestion changes the input as a completion does.
    const bool takesSuggestionIn = movesCursorForward(key) && view_->showsSuggestionAtCursor();
    if (shouldTrackAsEditableInputKey(key) || takesSuggestionIn) {
        // Right after an edit of another kind (a kill key after typing, typing after it) the key
        // waits for that edit to settle with its echo, so that each is an undo step of its own.
        const EditKind kind = takesSuggestionIn ? EditKind::Completion : editKindOf(key);
        if (view_->holdKeyUntilEditOfAnotherKindSettles(kind)) {
            return;
        }
        view_->trackEdit(shouldReplaceSelectionOnKeyPress(key) ? key.text : QString(), kind);
    }
    if (!view_->hasEditableSelection()) {
        return;
    }
    // A deletion worked out before the echo of the keys in flight would miss the shell's line:
    // the key comes back here once the echo is in.
    if ((isSelectionDeleteKey(key) || shouldReplaceSelectionOnKeyPress(key)) &&
        view_->holdKeyUntilEcho()) {
        return;
    }
    if (isSelectionDeleteKey(key)) {
        view_->deleteSelectionForDeleteKey(key.key);
    } else if (shouldReplaceSelectionOnKeyPress(key)) {
        view_->deleteSelectionFromShellInput();
    }
}
