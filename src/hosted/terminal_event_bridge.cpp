#include "hosted/terminal_event_bridge.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>

#include "hosted/hosted_terminal_view.h"

namespace hosted {

namespace {
QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

void TerminalEventBridge::deliverPending()
{
    // A receiver may cause further events; they wait for the next delivery.
    // A receiver may also close the view, which ends the delivery.
    std::vector<std::function<void()>> events;
    events.swap(pending_);
    const QPointer<HostedTerminalView> alive(&view_);
    for (const std::function<void()>& event : events) {
        if (!alive)
            return;
        event();
    }
}

void TerminalEventBridge::titleChanged(std::string_view title)
{
    pending_.push_back([this, text = fromUtf8(title)] { emit view_.titleChanged(text); });
}

void TerminalEventBridge::workingDirectoryChanged(std::string_view text)
{
    pending_.push_back([this, raw = fromUtf8(text)] { emit view_.currentDirectoryChanged(raw); });
}

void TerminalEventBridge::bell()
{
    pending_.push_back([this] { view_.ringBell(); });
}

void TerminalEventBridge::reply(std::string_view bytes)
{
    view_.writeToProcess(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

void TerminalEventBridge::clipboardWriteRequested(
    std::string_view text, bool clipboard, bool primarySelection)
{
    pending_.push_back([copied = fromUtf8(text), clipboard, primarySelection] {
        QClipboard* board = QGuiApplication::clipboard();
        if (clipboard)
            board->setText(copied, QClipboard::Clipboard);
        if (primarySelection && board->supportsSelection())
            board->setText(copied, QClipboard::Selection);
    });
}

void TerminalEventBridge::pointerShapeChanged(std::string_view)
{
    pending_.push_back([this] { view_.refreshPointerShape(); });
}

} // namespace hosted
