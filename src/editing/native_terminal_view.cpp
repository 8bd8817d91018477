#include "editing/native_terminal_view.h"

#include "editing/absolute_cell_index.h"
#include "editing/editing_key_rules.h"
#include "editing/event_loop_timer.h"
#include "editing/input_capture.h"
#include "editing/input_characters.h"
#include "editing/input_selection.h"
#include "editing/keystroke_payload.h"
#include "editing/visible_cell.h"
#include "hosted/cell_geometry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace {

OneShotTimerFactory eventLoopTimers()
{
    return [] { return std::make_unique<EventLoopTimer>(); };
}

/// Line feed, vertical tab, form feed, carriage return, next line, line and paragraph separator.
bool isLineBreakScalar(char32_t scalar)
{
    switch (scalar) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029: return true;
    default: return false;
    }
}

bool containsLineBreak(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    return std::any_of(scalars.begin(), scalars.end(),
        [](uint scalar) { return isLineBreakScalar(char32_t(scalar)); });
}

template <typename Text> bool containsLineFeedOrReturn(const Text& text)
{
    return std::find_if(text.begin(), text.end(), [](auto c) { return c == '\n' || c == '\r'; }) !=
        text.end();
}

QByteArray toBytes(const std::string& bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace

NativeTerminalView::NativeTerminalView(QWidget* parent)
    : NativeTerminalView(eventLoopTimers(), parent)
{}

NativeTerminalView::NativeTerminalView(const OneShotTimerFactory& timers, QWidget* parent)
    : HostedTerminalView(parent), history_([this] { return captureInputSnapshot(); },
                                      [this](const std::string& bytes) {
                                          if (acceptsEditingKeystrokes()) {
                                              sendBytes(toBytes(bytes));
                                          }
                                      },
                                      timers)
{}

NativeTerminalView::~NativeTerminalView() = default;

TerminalReadout NativeTerminalView::readout() const
{
    return TerminalReadout{columns(), rows(), term::AbsPos{cursorLine(), cursorPosition().column},
        displayOffset(), [this](int64_t line) { return lineAt(line); }};
}

std::optional<int64_t> NativeTerminalView::currentInputStartAbsoluteIndex() const
{
    return currentInputStartAbsoluteIndex_;
}

int64_t NativeTerminalView::currentCursorAbsoluteIndex() const
{
    return absoluteCellIndex(term::AbsPos{cursorLine(), cursorPosition().column}, columns());
}

std::optional<QPointF> NativeTerminalView::windowPointForAbsoluteIndex(int64_t index) const
{
    const int columnCount = columns();
    if (columnCount < 1) {
        return std::nullopt;
    }
    const term::AbsPos cell = cellOfAbsoluteIndex(index, columnCount);
    const int64_t row = cell.line - displayOffset();
    if (row < 0 || row >= rows()) {
        return std::nullopt;
    }
    const QSizeF cellSize = hosted::cellGeometry(terminalFont(), hosted::devicePixelRatio(this));
    return mapTo(window(), cellCentre(VisibleCell{cell.column, int(row)}, cellSize));
}

void NativeTerminalView::markInputStartIfNeeded(const std::optional<QString>& text)
{
    if (currentInputStartAbsoluteIndex_ || !text || text->isEmpty() || containsLineBreak(*text)) {
        return;
    }
    currentInputStartAbsoluteIndex_ = currentCursorAbsoluteIndex();
}

bool NativeTerminalView::acceptsEditingKeystrokes() const { return !isAlternateScreenActive(); }

void NativeTerminalView::sendHorizontalCursorMovement(int64_t delta)
{
    if (delta == 0 || !acceptsEditingKeystrokes()) {
        return;
    }
    sendBytes(toBytes(horizontalMovePayload(delta)));
}

void NativeTerminalView::moveCursorToColumn(int column)
{
    const TerminalReadout terminal = readout();
    sendHorizontalCursorMovement(characterStepsBetween(
        terminal, terminal.cursor, term::AbsPos{terminal.cursor.line, column}));
}

bool NativeTerminalView::selectCurrentUserInput()
{
    const int columnCount = columns();
    if (columnCount < 1) {
        return false;
    }
    const int64_t cursor = currentCursorAbsoluteIndex();
    const int64_t start = inputStartIndex(readout(), currentInputStartAbsoluteIndex_);
    if (start >= cursor) {
        clearSelection();
        return false;
    }
    if (!windowPointForAbsoluteIndex(start) || !windowPointForAbsoluteIndex(cursor)) {
        return false;
    }
    selectRange(term::SelectionRange{
        cellOfAbsoluteIndex(start, columnCount), cellOfAbsoluteIndex(cursor, columnCount)});
    return true;
}

bool NativeTerminalView::hasEditableSelection() const
{
    const std::optional<term::SelectionRange> range = selectedRange();
    return range && isSelectionOfCurrentInput(readout(), currentInputStartAbsoluteIndex_, *range);
}

bool NativeTerminalView::deleteSelectionFromShellInput()
{
    trackEdit();
    const std::optional<term::SelectionRange> range = selectedRange();
    if (!selectedText() || !range || !(range->start < range->end) || !hasEditableSelection() ||
        !acceptsEditingKeystrokes()) {
        return false;
    }
    const TerminalReadout terminal = readout();
    const std::string bytes =
        selectionDeletionPayload(characterStepsBetween(terminal, terminal.cursor, range->end),
            charactersBetween(terminal, range->start, range->end));
    if (!bytes.empty()) {
        writeToProcess(toBytes(bytes));
    }
    clearSelection();
    return !bytes.empty();
}

bool NativeTerminalView::deleteSelectionForDeleteKey(int qtKey)
{
    if (!deleteSelectionFromShellInput()) {
        return false;
    }
    keyPressToDrop_ = qtKey;
    return true;
}

void NativeTerminalView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<int> keyToDrop = std::exchange(keyPressToDrop_, std::nullopt);
    if (keyToDrop && *keyToDrop == event->key()) {
        event->accept();
        return;
    }
    HostedTerminalView::keyPressEvent(event);
}

void NativeTerminalView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (hasEditableSelection() &&
        shouldReplaceSelectionOnKeyPress(EditingKey{0, Qt::NoModifier, commit})) {
        deleteSelectionFromShellInput();
    }
    HostedTerminalView::inputMethodEvent(event);
}

void NativeTerminalView::insertText(const QString& text)
{
    if (containsLineFeedOrReturn(text)) {
        trackEdit();
        currentInputStartAbsoluteIndex_.reset();
        clearUndoHistory();
    } else {
        trackEdit(text);
        markInputStartIfNeeded(text);
    }
    HostedTerminalView::insertText(text);
}

void NativeTerminalView::pasteFrom(QClipboard::Mode source)
{
    const QString text = QGuiApplication::clipboard()->text(source);
    trackEdit(text);
    // Pasting the clipboard replaces a selection of the input, as in a text field. A selection of
    // output stays where it is and the text goes in at the cursor, as does a middle click, which
    // pastes the selection itself (PRIMARY) and so must never delete it.
    if (source == QClipboard::Clipboard && hasEditableSelection()) {
        deleteSelectionFromShellInput();
    }
    markInputStartIfNeeded(text);
    HostedTerminalView::pasteFrom(source);
}

void NativeTerminalView::cut()
{
    trackEdit();
    copy();
    deleteSelectionFromShellInput();
}

void NativeTerminalView::selectUserInput() { selectCurrentUserInput(); }

void NativeTerminalView::undoUserEdit() { history_.undo(); }

void NativeTerminalView::redoUserEdit() { history_.redo(); }

void NativeTerminalView::processOutput(std::string_view chunk)
{
    if (containsLineFeedOrReturn(chunk)) {
        currentInputStartAbsoluteIndex_.reset();
        clearUndoHistory();
    }
    HostedTerminalView::processOutput(chunk);
}

void NativeTerminalView::trackEdit(const QString& typedText)
{
    if (!hasEditableSelection()) {
        markInputStartIfNeeded(typedText);
    }
    history_.trackEdit();
}

std::optional<InputSnapshot> NativeTerminalView::captureInputSnapshot() const
{
    return ::captureInputSnapshot(readout(), currentInputStartAbsoluteIndex_);
}

void NativeTerminalView::scheduleTrackedEditFinalize() { history_.scheduleTrackedEditFinalize(); }

void NativeTerminalView::applySnapshot(const InputSnapshot& snapshot)
{
    history_.applySnapshot(snapshot);
}

void NativeTerminalView::clearUndoHistory() { history_.clear(); }

const std::vector<InputSnapshot>& NativeTerminalView::undoStack() const
{
    return history_.undoStack();
}

const std::vector<InputSnapshot>& NativeTerminalView::redoStack() const
{
    return history_.redoStack();
}

const std::optional<InputSnapshot>& NativeTerminalView::pendingBeforeSnapshot() const
{
    return history_.pendingBeforeSnapshot();
}

bool NativeTerminalView::isApplyingUndoRedo() const { return history_.isApplyingUndoRedo(); }

bool NativeTerminalView::isFinalizeScheduled() const { return history_.isFinalizeScheduled(); }
