#pragma once

#include <QAccessible>
#include <QString>

class HostedTerminalView;

namespace hosted {

/// Tells assistive technology how a view's text and cursor changed (see TerminalAccessible):
/// the view calls report() once per repaint, not per byte of output, and each call sends at
/// most one text event (an insertion where text was only added, a removal where it was only
/// taken away, an update otherwise), one cursor event and one selection event, against the text as it was at the
/// last report or when assistive technology began to listen. Nothing is read or sent while none
/// listens (QAccessible::isActive()).
class AccessibleTextEvents : public QAccessible::ActivationObserver {
public:
    explicit AccessibleTextEvents(HostedTerminalView& view);
    ~AccessibleTextEvents() override;

    void report();
    void accessibilityActiveChanged(bool active) override;

private:
    HostedTerminalView& view_;
    QString text_;
    int cursor_ = 0;
    int selectionStart_ = 0;
    int selectionEnd_ = 0;
};

} // namespace hosted
