#include "editing/native_terminal_view.h"

#include "editing/absolute_cell_index.h"
#include "editing/click_landing.h"
#include "editing/editing_key_rules.h"
#include "editing/event_loop_timer.h"
#include "editing/input_capture.h"
#include "editing/input_characters.h"
#include "editing/input_selection.h"
#include "editing/keystroke_payload.h"
#include "editing/visible_cell.h"
#include "hosted/cell_geometry.h"
#include "hosted/key_translation.h"
#include "pty/pseudo_terminal.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHoverEvent>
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

bool containsLineFeedOrReturn(const QString& text)
{
    return std::find_if(text.begin(), text.end(), [](auto c) { return c == '\n' || c == '\r'; }) !=
        text.end();
}

/// Return (also as Ctrl+J or Ctrl+M): a line editor with a buffer of several lines may take it as
/// a line break of an unfinished command.
bool mayContinueCommandLine(const EditingKey& key)
{
    const bool ctrlOnly = (key.modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    return endsCommandLine(key) &&
        (key.key == Qt::Key_Return || key.key == Qt::Key_Enter ||
            (ctrlOnly && (key.key == Qt::Key_J || key.key == Qt::Key_M)));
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
    : HostedTerminalView(parent), promptQuietTimer_(timers()), echoWaitTimer_(timers()),
      echoQuietTimer_(timers()),
      history_([this] { return captureInputSnapshot(); },
          [this](const std::string& bytes) {
              // A line break goes in as Alt+Return only where the line editor is seen to hold a
              // buffer of several lines: elsewhere (bash in vi mode) ESC and Return could run
              // the line.
              if (!holdsSeveralLines_ && bytes.find(kLineBreakInsertion) != std::string::npos) {
                  return;
              }
              // A replay leaves the cursor at the end of the input unless it ends with moves
              // back into it.
              sendEditingKeystrokes(bytes, !std::string_view(bytes).ends_with(kCursorLeftStep));
          },
          timers, [this]() -> const LearnedCharacterSteps& { return learnedSteps_; })
{
    // Hover moves arrive whatever the mouse tracking is, so the pointer follows the input.
    setAttribute(Qt::WA_Hover);
}

NativeTerminalView::~NativeTerminalView() = default;

TerminalReadout NativeTerminalView::readout() const
{
    TerminalReadout terminal{columns(), rows(), term::AbsPos{cursorLine(), cursorPosition().column},
        displayOffset(), [this](int64_t line) { return lineAt(line); }};
    if (currentInputStartAbsoluteIndex_ && rightPrompt_ && terminal.columns > 0) {
        terminal.rightPromptCut = ::rightPromptCut(terminal,
            cellOfAbsoluteIndex(*currentInputStartAbsoluteIndex_, terminal.columns), *rightPrompt_);
    }
    return terminal;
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
    if (currentInputStartAbsoluteIndex_ || !text || text->isEmpty() || containsLineBreak(*text) ||
        columns() < 1) {
        return;
    }
    // Keys typed ahead of the prompt land after it, wherever the cursor stands now.
    if (awaitingPrompt_ && !acceptsEditingKeystrokes()) {
        return;
    }
    // The prompt is still being looked for, so this start is provisional: the prompt may not be
    // drawn yet, and the quiet after it places the start for good.
    setInputStart(term::AbsPos{cursorLine(), cursorPosition().column}, false);
}

void NativeTerminalView::setInputStart(term::AbsPos start, bool settled)
{
    const TerminalReadout terminal = readout();
    currentInputStartAbsoluteIndex_ = absoluteCellIndex(start, terminal.columns);
    const std::optional<term::LineView> line = terminal.lineAt(start.line);
    promptTail_ = line ? line->text(0, start.column) : std::string();
    // What the shell drew after the cursor, apart from it: text typed ahead lies before it.
    const bool cursorOnStartRow = terminal.cursor.line == start.line;
    rightPrompt_ =
        rightPromptAfter(terminal, cursorOnStartRow ? std::max(start, terminal.cursor) : start);
    lowestCursorLine_ = terminal.cursor.line;
    inputEdited_ = false;
    if (settled) {
        awaitingPrompt_ = false;
        promptQuietTimer_->stop();
    }
}

void NativeTerminalView::endCommandLine()
{
    keptLine_.reset();
    history_.clear();
    forgetInputStart();
}

void NativeTerminalView::forgetInputStart()
{
    currentInputStartAbsoluteIndex_.reset();
    promptTail_.clear();
    rightPrompt_.reset();
    inputEdited_ = false;
    lowestCursorLine_.reset();
    holdsSeveralLines_ = false;
    suggestionStart_.reset();
    suggestionMayFollow_ = false;
    awaitingPrompt_ = true;
    typeahead_.clear();
    waitingClick_.reset();
    clickMoves_.reset();
    selectInputWaiting_ = false;
    echoWaitTimer_->stop();
    echoQuietTimer_->stop();
    releaseHeldKeys();
}

void NativeTerminalView::endCommandLineUnlessContinued()
{
    if (!awaitingPrompt_ && currentInputStartAbsoluteIndex_ && columns() > 0) {
        // The line break is typed into the input, should the shell keep it; keys typed right
        // after it are the same kind of edit and need not wait for it to settle.
        history_.trackEdit(EditKind::Typing);
        keptLine_ =
            KeptLine{*currentInputStartAbsoluteIndex_, promptTail_, rightPrompt_, cursorLine()};
    } else if (!keptLine_) {
        history_.clear();
    }
    forgetInputStart();
}

void NativeTerminalView::dropContinuableLine()
{
    if (std::exchange(keptLine_, std::nullopt)) {
        history_.clear();
        // Keys typed ahead of the next prompt were tracked with the line kept at Return: they
        // are an edit of the next command line, which was empty.
        if (!typeahead_.isEmpty()) {
            history_.trackEditFrom(InputSnapshot{}, EditKind::Typing);
        }
    }
}

bool NativeTerminalView::continuesKeptLine(term::AbsPos start) const
{
    if (!keptLine_ || start.line <= keptLine_->cursorLine || start.column < 1) {
        return false;
    }
    for (int64_t line = keptLine_->cursorLine + 1; line <= start.line; ++line) {
        const std::optional<term::LineView> view = lineAt(line);
        if (!view || !view->cell(0).isEmpty()) {
            return false;
        }
    }
    const std::optional<term::LineView> row = lineAt(start.line);
    for (int column = 0; column < start.column; ++column) {
        if (!row->cell(column).isEmpty()) {
            return false;
        }
    }
    return true;
}

void NativeTerminalView::takeQuietPromptAsInputStart()
{
    if (!awaitingPrompt_ || columns() < 1) {
        return;
    }
    if (!acceptsEditingKeystrokes()) {
        // A program runs: the line kept at Return was accepted.
        dropContinuableLine();
        return;
    }
    term::AbsPos start{cursorLine(), cursorPosition().column};
    // The line editor shows what was typed ahead after its prompt, the cursor after it; failing
    // that, the start the first typed text marked stays.
    const std::optional<term::LineView> line = lineAt(start.line);
    const int typedCells = int(typeahead_.toUcs4().size());
    if (typedCells > 0 && typedCells <= start.column && line &&
        QString::fromStdString(line->text(start.column - typedCells, start.column)) == typeahead_) {
        start.column -= typedCells;
    } else if (currentInputStartAbsoluteIndex_) {
        start = cellOfAbsoluteIndex(*currentInputStartAbsoluteIndex_, columns());
    }
    if (continuesKeptLine(start)) {
        // The shell went on with the same input on a row of its own: it is still the input.
        const KeptLine kept = *std::exchange(keptLine_, std::nullopt);
        currentInputStartAbsoluteIndex_ = kept.inputStart;
        promptTail_ = kept.promptTail;
        rightPrompt_ = kept.rightPrompt;
        inputEdited_ = true;
        lowestCursorLine_ = cursorLine();
        holdsSeveralLines_ = true;
        awaitingPrompt_ = false;
        typeahead_.clear();
        promptQuietTimer_->stop();
        return;
    }
    const bool typedAheadAfterReturn = keptLine_ && !typeahead_.isEmpty();
    dropContinuableLine();
    setInputStart(start, true);
    if (typedAheadAfterReturn) {
        // The shell is quiet, so their echo is in: that edit ends here.
        history_.settleTrackedEdit();
    }
}

bool NativeTerminalView::followPromptMarks()
{
    const term::LatestPromptMarks& marks = latestPromptMarks();
    if (marks.count == followedMarks_.count) {
        return false;
    }
    const bool commandStarted = marks.commandStart != followedMarks_.commandStart;
    const bool inputStartMarked = marks.inputStart &&
        (marks.inputStart != followedMarks_.inputStart ||
            marks.last == term::PromptMarkKind::CommandStart);
    followedMarks_ = marks;
    if (commandStarted) {
        if (awaitingPrompt_) {
            dropContinuableLine();
        } else {
            endCommandLine();
        }
    }
    if (!inputStartMarked || columns() < 1) {
        return false;
    }
    // A mark whose row was erased or rewritten since no longer names the input start.
    const std::optional<term::LineView> line = lineAt(marks.inputStart->line);
    if (!line || line->promptMarks().inputColumn != marks.inputStart->column) {
        return false;
    }
    if (awaitingPrompt_ || !currentInputStartAbsoluteIndex_) {
        dropContinuableLine();
        setInputStart(*marks.inputStart, true);
    } else {
        // The shell drew the prompt again, with the same command line after it.
        currentInputStartAbsoluteIndex_ = absoluteCellIndex(*marks.inputStart, columns());
        const std::optional<term::LineView> promptLine = lineAt(marks.inputStart->line);
        promptTail_ = promptLine ? promptLine->text(0, marks.inputStart->column) : std::string();
    }
    return true;
}

bool NativeTerminalView::acceptsEditingKeystrokes() const
{
    // Without a pseudo-terminal there is no line discipline to keep keys from.
    return !isAlternateScreenActive() &&
        !pty::isCanonicalInputMode(childFileDescriptor()).value_or(false);
}

void NativeTerminalView::sendEditingKeystrokes(const std::string& bytes, bool endsAtInputEnd)
{
    if (bytes.empty() || !acceptsEditingKeystrokes()) {
        return;
    }
    keystrokesAwaitingEcho_ = true;
    suggestionMayFollow_ = endsAtInputEnd;
    sendBytes(toBytes(bytes));
}

void NativeTerminalView::sendHorizontalCursorMovement(int64_t delta)
{
    sendEditingKeystrokes(horizontalMovePayload(delta));
}

InputExtent NativeTerminalView::currentInputExtent() const
{
    return ::currentInputExtent(readout(), currentInputStartAbsoluteIndex_, rightPrompt_,
        awaitingPrompt_ ? std::nullopt : lowestCursorLine_, shownSuggestion());
}

bool NativeTerminalView::showsSuggestionAtCursor() const
{
    if (columns() < 1 || awaitingPrompt_) {
        return false;
    }
    const TerminalReadout terminal = readout();
    if (shownSuggestion() == terminal.cursor) {
        return true;
    }
    const std::optional<term::LineView> line = terminal.lineAt(terminal.cursor.line);
    return line && currentInputExtent().end == terminal.cursor &&
        isSuggestion(*line, terminal.cursor.column,
            std::min(lineTextEnd(terminal, terminal.cursor.line, *line), terminal.columns));
}

void NativeTerminalView::moveCursorToClickedCell(term::AbsPos cell)
{
    if (columns() < 1) {
        return;
    }
    if (keysHeldForEcho_) {
        heldActions_.push_back([this, cell] { moveCursorToClickedCell(cell); });
        return;
    }
    if (keystrokesAwaitingEcho_) {
        // The keys pressed after the click wait with it, so they go where it puts the cursor.
        waitingClick_ = cell;
        keysHeldForEcho_ = true;
        echoWaitTimer_->start(kEchoWaitLimit, [this] { runWaitingClick(); });
        return;
    }
    moveCursorTo(cell);
}

void NativeTerminalView::waitForEcho()
{
    if (!echoWaitTimer_->isActive()) {
        echoWaitTimer_->start(kEchoWaitLimit, [this] { runWaitingClick(); });
    }
}

bool NativeTerminalView::holdKeyUntilEcho()
{
    if (!keysHeldForEcho_) {
        if (!keystrokesAwaitingEcho_ || !acceptsEditingKeystrokes()) {
            return false;
        }
        holdKeysForEcho(false);
    }
    return true;
}

bool NativeTerminalView::holdKeyUntilEditOfAnotherKindSettles(EditKind kind)
{
    if (!keysHeldForEcho_) {
        // With the echo in, tracking the key settles the edit before it.
        if (!keystrokesAwaitingEcho_ || !history_.tracksEditOfAnotherKind(kind) ||
            !acceptsEditingKeystrokes()) {
            return false;
        }
        holdKeysForEcho(true);
    }
    return true;
}

void NativeTerminalView::holdKeysForEcho(bool settleEdit)
{
    keysHeldForEcho_ = true;
    settleEditOnRelease_ = settleEditOnRelease_ || settleEdit;
    waitForEcho();
}

bool NativeTerminalView::holdUntilTrackedEditSettles(std::function<void()> action)
{
    if (!keysHeldForEcho_) {
        if (!keystrokesAwaitingEcho_ || !acceptsEditingKeystrokes()) {
            history_.settleTrackedEdit();
            return false;
        }
        if (!history_.tracksEdit()) {
            return false;
        }
        holdKeysForEcho(true);
    }
    heldActions_.push_back(std::move(action));
    return true;
}

void NativeTerminalView::releaseHeldKeys()
{
    keysHeldForEcho_ = false;
    if (std::exchange(settleEditOnRelease_, false)) {
        history_.settleTrackedEdit();
    }
    // An action may hold what follows it again: the rest then waits behind it, in order.
    for (const std::function<void()>& action : std::exchange(heldActions_, {})) {
        action();
    }
}

bool NativeTerminalView::isWaitingForEcho() const
{
    return waitingClick_.has_value() || clickMoves_.has_value() || keysHeldForEcho_;
}

void NativeTerminalView::runWaitingClick()
{
    echoWaitTimer_->stop();
    echoQuietTimer_->stop();
    if (const std::optional<term::AbsPos> cell = std::exchange(waitingClick_, std::nullopt)) {
        moveCursorTo(*cell);
    } else {
        checkClickLanding();
    }
    if (std::exchange(selectInputWaiting_, false)) {
        selectInputNow();
    }
    releaseHeldKeys();
}

void NativeTerminalView::checkClickLanding()
{
    std::optional<ClickMoves> moves = std::exchange(clickMoves_, std::nullopt);
    if (!moves || columns() < 1) {
        return;
    }
    const TerminalReadout terminal = readout();
    const bool landed = terminal.cursor == moves->target;
    if (moves->correction) {
        // The correction brought the cursor where the click aimed: the shell needed its steps
        // more, all for the one class of characters the moves crossed.
        const int64_t extra = *moves->correction * (moves->steps < 0 ? -1 : 1);
        if (landed && moves->crossed && extra % moves->crossed->units == 0) {
            learnedSteps_.learn(moves->crossed->kind, int(extra / moves->crossed->units));
        }
        return;
    }
    const InputExtent input = currentInputExtent();
    if (landed || moves->target.line < input.start.line || moves->target.line > input.lastLine ||
        !drawsAsMeasured(terminal, input.start, std::max(input.end, terminal.cursor))) {
        return;
    }
    const int64_t correction = characterStepsBetween(terminal, terminal.cursor,
        std::clamp(moves->target, input.start, input.end), learnedSteps_);
    sendHorizontalCursorMovement(correction);
    if (correction != 0 && moves->crossed && keystrokesAwaitingEcho_) {
        moves->correction = correction;
        clickMoves_ = moves;
        echoWaitTimer_->start(kEchoWaitLimit, [this] { runWaitingClick(); });
    }
}

void NativeTerminalView::moveCursorTo(term::AbsPos cell)
{
    clickMoves_.reset();
    const InputExtent input = currentInputExtent();
    if (cell.line < input.start.line || cell.line > input.lastLine) {
        return;
    }
    const TerminalReadout terminal = readout();
    const term::AbsPos target = std::clamp(cell, input.start, input.end);
    const int64_t steps = characterStepsBetween(terminal, terminal.cursor, target, learnedSteps_);
    sendHorizontalCursorMovement(steps);
    if (steps != 0 && keystrokesAwaitingEcho_) {
        clickMoves_ =
            ClickMoves{target, steps, soleCountedClass(terminal, terminal.cursor, target), {}};
        echoWaitTimer_->start(kEchoWaitLimit, [this] { runWaitingClick(); });
    }
}

bool NativeTerminalView::selectCurrentUserInput()
{
    if (columns() < 1 || isAlternateScreenActive()) {
        return false;
    }
    // Typing just before is an undo step of its own, not one with typing over the selection.
    if (holdUntilTrackedEditSettles([this] { selectCurrentUserInput(); })) {
        return true;
    }
    // The shell's line is not on the screen yet while keys sent are unanswered: the selection,
    // and the keys after it that would replace it, wait for their echo.
    if (holdKeyUntilEcho()) {
        selectInputWaiting_ = true;
        return true;
    }
    return selectInputNow();
}

bool NativeTerminalView::selectInputNow()
{
    const InputExtent input = currentInputExtent();
    if (!(input.start < input.end)) {
        clearSelection();
        return false;
    }
    const int64_t start = absoluteCellIndex(input.start, columns());
    if (!windowPointForAbsoluteIndex(start) ||
        !windowPointForAbsoluteIndex(absoluteCellIndex(input.end, columns()))) {
        return false;
    }
    selectRange(term::SelectionRange{input.start, input.end});
    return true;
}

bool NativeTerminalView::hasEditableSelection() const
{
    const std::optional<term::SelectionRange> range = selectedRange();
    return range && columns() > 0 && isSelectionOfCurrentInput(currentInputExtent(), *range);
}

bool NativeTerminalView::deleteSelectionFromShellInput()
{
    trackEdit();
    const std::optional<term::SelectionRange> range = selectedRange();
    if (!range || columns() < 1 || !acceptsEditingKeystrokes()) {
        return false;
    }
    const std::optional<term::SelectionRange> input =
        inputPartOfSelection(currentInputExtent(), *range);
    if (!input || !(input->start < input->end)) {
        return false;
    }
    const TerminalReadout terminal = readout();
    const std::string bytes = selectionDeletionPayload(
        characterStepsBetween(terminal, terminal.cursor, input->end, learnedSteps_),
        charactersBetween(terminal, input->start, input->end));
    if (!bytes.empty()) {
        keystrokesAwaitingEcho_ = true;
        suggestionMayFollow_ = false;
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
    if (keysHeldForEcho_) {
        // The key goes the way it came when released: the editing sees it first, then the view.
        heldActions_.push_back([this, held = std::shared_ptr<QKeyEvent>(event->clone())] {
            QKeyEvent override(QEvent::ShortcutOverride, held->key(), held->modifiers(),
                held->text(), held->isAutoRepeat(), ushort(held->count()));
            QCoreApplication::sendEvent(this, &override);
            QCoreApplication::sendEvent(this, held.get());
        });
        event->accept();
        return;
    }
    const std::optional<int> keyToDrop = std::exchange(keyPressToDrop_, std::nullopt);
    if (keyToDrop && *keyToDrop == event->key()) {
        event->accept();
        return;
    }
    // A key after a click goes where the cursor is; a late correction would move it elsewhere.
    clickMoves_.reset();
    const EditingKey key{event->key(), event->modifiers(), event->text()};
    const bool endsEmptyLine = key.key == Qt::Key_D &&
        (key.modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier &&
        captureInputSnapshot().value_or(InputSnapshot{}).text.isEmpty();
    if (mayContinueCommandLine(key)) {
        endCommandLineUnlessContinued();
    } else if (endsCommandLine(key) || endsEmptyLine) {
        endCommandLine();
    }
    const hosted::KeyMeaning meaning = hosted::translateKey(*event, altSendsEscape());
    if (!std::holds_alternative<std::monostate>(meaning)) {
        // Keys typed at the end of the input may bring a suggestion after it; keys typed while
        // earlier ones (a click's moves) are unanswered may not be at the end any longer.
        suggestionMayFollow_ = shouldTrackAsEditableInputKey(key) && !awaitingPrompt_ &&
            (!keystrokesAwaitingEcho_ || suggestionMayFollow_) && columns() > 0 &&
            !(readout().cursor < currentInputExtent().end);
        keystrokesAwaitingEcho_ = true;
        history_.keystrokesSent();
    }
    HostedTerminalView::keyPressEvent(event);
}

bool NativeTerminalView::event(QEvent* event)
{
    if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
        updatePointerShape(static_cast<QHoverEvent*>(event)->position());
    }
    return HostedTerminalView::event(event);
}

void NativeTerminalView::updatePointerShape(QPointF position)
{
    bool overInput = false;
    if (columns() > 0 && !isAlternateScreenActive() && !awaitingPrompt_ &&
        acceptsEditingKeystrokes()) {
        const std::optional<VisibleCell> cell =
            cellAtPoint(position, size(), cellSize(), columns(), rows());
        const std::optional<int64_t> line = cell ? bufferLineAtVisibleRow(cell->row) : std::nullopt;
        const InputExtent input = currentInputExtent();
        overInput = line && *line >= input.start.line && *line <= input.lastLine;
    }
    const Qt::CursorShape shape =
        overInput ? Qt::IBeamCursor : programPointerShape().value_or(Qt::ArrowCursor);
    if (cursor().shape() != shape) {
        setCursor(shape);
    }
}

void NativeTerminalView::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const bool replacesSelection = hasEditableSelection() &&
        shouldReplaceSelectionOnKeyPress(EditingKey{0, Qt::NoModifier, commit});
    // Committed text is typing: it waits behind held keys, for an edit of another kind to
    // settle, and for the echo of keys in flight before it replaces a selection, as keys do.
    if (!commit.isEmpty() &&
        (holdKeyUntilEditOfAnotherKindSettles(EditKind::Typing) ||
            (replacesSelection && holdKeyUntilEcho()))) {
        heldActions_.push_back([this, held = std::shared_ptr<QInputMethodEvent>(event->clone())] {
            inputMethodEvent(held.get());
        });
        event->accept();
        return;
    }
    if (replacesSelection) {
        deleteSelectionFromShellInput();
    }
    HostedTerminalView::inputMethodEvent(event);
}

void NativeTerminalView::insertText(const QString& text)
{
    if (containsLineFeedOrReturn(text)) {
        endCommandLineUnlessContinued();
    } else {
        if (awaitingPrompt_) {
            typeahead_ += text;
        }
        trackEdit(text, EditKind::Typing);
        markInputStartIfNeeded(text);
    }
    HostedTerminalView::insertText(text);
}

void NativeTerminalView::pasteFrom(QClipboard::Mode source)
{
    if (holdUntilTrackedEditSettles([this, source] { pasteFrom(source); })) {
        return;
    }
    const QString text = QGuiApplication::clipboard()->text(source);
    trackEdit(text, EditKind::Paste);
    // Pasting the clipboard replaces a selection of the input, as in a text field. A selection of
    // output stays where it is and the text goes in at the cursor, as does a middle click, which
    // pastes the selection itself (PRIMARY) and so must never delete it.
    if (source == QClipboard::Clipboard && hasEditableSelection()) {
        deleteSelectionFromShellInput();
    }
    markInputStartIfNeeded(text);
    HostedTerminalView::pasteFrom(source);
}

void NativeTerminalView::pasteDropped(const QString& text)
{
    if (holdUntilTrackedEditSettles([this, text] { pasteDropped(text); })) {
        return;
    }
    trackEdit(text, EditKind::Paste);
    markInputStartIfNeeded(text);
    HostedTerminalView::pasteDropped(text);
}

void NativeTerminalView::cut()
{
    trackEdit();
    copy();
    deleteSelectionFromShellInput();
}

void NativeTerminalView::selectUserInput() { selectCurrentUserInput(); }

void NativeTerminalView::undoUserEdit()
{
    // While it is not known whether the shell ran the line kept at Return, its history waits.
    if (!keptLine_ && !holdUntilTrackedEditSettles([this] { undoUserEdit(); })) {
        history_.undo();
    }
}

void NativeTerminalView::redoUserEdit()
{
    if (!keptLine_ && !holdUntilTrackedEditSettles([this] { redoUserEdit(); })) {
        history_.redo();
    }
}

void NativeTerminalView::processOutput(std::string_view chunk)
{
    HostedTerminalView::processOutput(chunk);
    followOutput();
}

void NativeTerminalView::followOutput()
{
    if (isAlternateScreenActive()) {
        if (!awaitingPrompt_ || currentInputStartAbsoluteIndex_ || keptLine_) {
            endCommandLine();
        }
        return;
    }
    history_.outputArrived();
    if (keptLine_ && !acceptsEditingKeystrokes()) {
        dropContinuableLine();
    }
    const bool marked = followPromptMarks();
    if (currentInputStartAbsoluteIndex_ && !rightPrompt_ && !inputEdited_ && columns() > 0 &&
        showsOnlyTypeahead()) {
        // A right prompt drawn after the mark of the input start, before any typing but the
        // keys typed ahead of the prompt.
        rightPrompt_ = rightPromptAfter(readout(), readout().cursor);
    }
    if (awaitingPrompt_) {
        promptQuietTimer_->start(kPromptQuietDelay, [this] { takeQuietPromptAsInputStart(); });
    } else if (!marked && currentInputStartAbsoluteIndex_ && !promptTail_.empty() &&
        columns() > 0) {
        const TerminalReadout terminal = readout();
        const term::AbsPos start =
            cellOfAbsoluteIndex(*currentInputStartAbsoluteIndex_, terminal.columns);
        if (const std::optional<term::AbsPos> moved =
                relocatedInputStart(terminal, start, promptTail_)) {
            currentInputStartAbsoluteIndex_ = absoluteCellIndex(*moved, terminal.columns);
            lowestCursorLine_.reset();
        }
    }
    if (!awaitingPrompt_ && columns() > 0) {
        lowestCursorLine_ = std::max(lowestCursorLine_.value_or(cursorLine()), cursorLine());
        holdsSeveralLines_ = holdsSeveralLines_ || cursorIsOnARowAfterALineBreak();
        followSuggestion();
    }
    if (keystrokesAwaitingEcho_) {
        keystrokesAwaitingEcho_ = false;
    }
    if (waitingClick_ || clickMoves_ || keysHeldForEcho_) {
        echoQuietTimer_->start(kEchoQuietDelay, [this] { runWaitingClick(); });
    }
}

bool NativeTerminalView::cursorIsOnARowAfterALineBreak() const
{
    const int64_t line = cursorLine();
    if (!currentInputStartAbsoluteIndex_ ||
        line <= cellOfAbsoluteIndex(*currentInputStartAbsoluteIndex_, columns()).line) {
        return false;
    }
    const std::optional<term::LineView> above = lineAt(line - 1);
    const std::optional<term::LineView> row = lineAt(line);
    return above && row && endsInLineBreak(*above) && row->cell(0).isEmpty();
}

void NativeTerminalView::followSuggestion()
{
    const TerminalReadout terminal = readout();
    const term::AbsPos cursor = terminal.cursor;
    if (suggestionMayFollow_) {
        // It may begin with a blank (the next word); a right prompt after it is not part of it.
        const std::optional<term::LineView> line = terminal.lineAt(cursor.line);
        const int end =
            line ? std::min(lineTextEnd(terminal, cursor.line, *line), terminal.columns) : 0;
        const std::string text = line ? line->text(cursor.column, end) : std::string();
        if (text.find_first_not_of(' ') == std::string::npos) {
            suggestionStart_.reset();
            return;
        }
        suggestionStart_ = cursor;
        suggestionEnd_ = end;
        suggestionText_ = text;
    } else if (suggestionStart_ && *suggestionStart_ < cursor) {
        // Moved over, so accepted: it is input now, even when the cursor comes back.
        suggestionStart_.reset();
    }
}

std::optional<term::AbsPos> NativeTerminalView::shownSuggestion() const
{
    if (!suggestionStart_ || columns() < 1) {
        return std::nullopt;
    }
    const std::optional<term::LineView> line = lineAt(suggestionStart_->line);
    if (!line || line->text(suggestionStart_->column, suggestionEnd_) != suggestionText_) {
        return std::nullopt;
    }
    return suggestionStart_;
}

bool NativeTerminalView::showsOnlyTypeahead() const
{
    const TerminalReadout terminal = readout();
    const term::AbsPos start = cellOfAbsoluteIndex(*currentInputStartAbsoluteIndex_, columns());
    const int typedCells = int(typeahead_.toUcs4().size());
    if (terminal.cursor != term::AbsPos{start.line, start.column + typedCells}) {
        return false;
    }
    const std::optional<term::LineView> line = terminal.lineAt(start.line);
    return typedCells == 0 ||
        (line &&
            QString::fromStdString(line->text(start.column, terminal.cursor.column)) == typeahead_);
}

void NativeTerminalView::trackEdit(const QString& typedText, std::optional<EditKind> kind)
{
    if (!hasEditableSelection()) {
        markInputStartIfNeeded(typedText);
    }
    history_.trackEdit(kind);
    // Keys typed ahead of the prompt are followed by showsOnlyTypeahead(): the prompt's start
    // clears this again.
    inputEdited_ = true;
}

std::optional<InputSnapshot> NativeTerminalView::captureInputSnapshot() const
{
    if (columns() < 1) {
        return std::nullopt;
    }
    return ::captureInputSnapshot(readout(), currentInputExtent());
}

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
