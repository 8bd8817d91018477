#pragma once

#include <QAccessibleWidget>

class HostedTerminalView;

namespace hosted {

/// What a screen reader reads of a terminal view: its visible rows as text (rows joined with line
/// feeds, each without its trailing blanks), the cursor's offset in that text, and the selection.
/// Read-only: a screen reader cannot move the cursor or select through it.
class TerminalAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TerminalAccessible(HostedTerminalView* view);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text which) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    HostedTerminalView* view() const;
};

/// What TerminalAccessible reads at this moment: the text, the cursor's offset in it and the
/// selection's offsets (both 0 without a selection).
struct AccessibleText {
    QString text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionEnd = 0;
};
AccessibleText accessibleTextOf(const HostedTerminalView& view);

/// Makes Qt's accessibility use TerminalAccessible for every HostedTerminalView (once per run).
void installTerminalAccessibility();

} // namespace hosted
