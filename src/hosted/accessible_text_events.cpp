#include "hosted/accessible_text_events.h"

#include <QAccessible>

#include <algorithm>
#include <utility>

#include "hosted/hosted_terminal_view.h"
#include "hosted/terminal_accessible.h"

namespace hosted {

AccessibleTextEvents::AccessibleTextEvents(HostedTerminalView& view) : view_(view)
{
    QAccessible::installActivationObserver(this);
}

AccessibleTextEvents::~AccessibleTextEvents() { QAccessible::removeActivationObserver(this); }

void AccessibleTextEvents::accessibilityActiveChanged(bool active)
{
    // A reader that starts reads the text as it is; what changed before is no news to it.
    if (!active)
        return;
    AccessibleText now = accessibleTextOf(view_);
    text_ = std::move(now.text);
    cursor_ = now.cursor;
    selectionStart_ = now.selectionStart;
    selectionEnd_ = now.selectionEnd;
}

void AccessibleTextEvents::report()
{
    if (!QAccessible::isActive())
        return;
    AccessibleText now = accessibleTextOf(view_);
    if (now.text != text_) {
        // The changed part lies between what the old and new text share at either end.
        const qsizetype shorter = std::min(now.text.size(), text_.size());
        qsizetype prefix = 0;
        while (prefix < shorter && now.text[prefix] == text_[prefix])
            ++prefix;
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
            now.text[now.text.size() - 1 - suffix] == text_[text_.size() - 1 - suffix]) {
            ++suffix;
        }
        const QString removed = text_.mid(prefix, text_.size() - prefix - suffix);
        const QString inserted = now.text.mid(prefix, now.text.size() - prefix - suffix);
        const int position = int(prefix);
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent event(&view_, position, inserted);
            QAccessible::updateAccessibility(&event);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent event(&view_, position, removed);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(&view_, position, removed, inserted);
            QAccessible::updateAccessibility(&event);
        }
        text_ = std::move(now.text);
    }
    if (now.cursor != cursor_) {
        cursor_ = now.cursor;
        QAccessibleTextCursorEvent event(&view_, cursor_);
        QAccessible::updateAccessibility(&event);
    }
    if (now.selectionStart != selectionStart_ || now.selectionEnd != selectionEnd_) {
        selectionStart_ = now.selectionStart;
        selectionEnd_ = now.selectionEnd;
        QAccessibleTextSelectionEvent event(&view_, selectionStart_, selectionEnd_);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace hosted
