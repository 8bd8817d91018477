#include "hosted/terminal_accessible.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "hosted/hosted_terminal_view.h"

namespace hosted {

namespace {

// The visible rows' text, with where each row starts in it.
struct VisibleText {
    QString text;
    std::vector<int> rowStarts;
    std::vector<QString> rows;

    explicit VisibleText(const HostedTerminalView& view)
    {
        for (int row = 0; row < view.rows(); ++row) {
            QString line;
            if (const std::optional<term::LineView> cells =
                    view.lineAt(view.displayOffset() + row)) {
                const std::string utf8 = cells->text(0, cells->usedLength());
                line = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            }
            if (row > 0)
                text += QLatin1Char('\n');
            rowStarts.push_back(int(text.size()));
            rows.push_back(line);
            text += line;
        }
    }
    // The offset of a cell, clamped into the visible text.
    int offsetOf(const HostedTerminalView& view, term::AbsPos cell) const
    {
        const int64_t row = cell.line - view.displayOffset();
        if (row < 0)
            return 0;
        if (row >= int64_t(rows.size()))
            return int(text.size());
        const std::optional<term::LineView> cells = view.lineAt(cell.line);
        const int column = std::clamp(cell.column, 0, cells ? cells->usedLength() : 0);
        const std::string before = cells ? cells->text(0, column) : std::string();
        return rowStarts[size_t(row)] +
            int(QString::fromUtf8(before.data(), qsizetype(before.size())).size());
    }
};

} // namespace

TerminalAccessible::TerminalAccessible(HostedTerminalView* view)
    : QAccessibleWidget(view, QAccessible::Terminal)
{}

HostedTerminalView* TerminalAccessible::view() const
{
    return static_cast<HostedTerminalView*>(widget());
}

void* TerminalAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString TerminalAccessible::text(QAccessible::Text which) const
{
    if (which == QAccessible::Name)
        return QStringLiteral("Terminal");
    if (which == QAccessible::Value)
        return VisibleText(*view()).text;
    return QAccessibleWidget::text(which);
}

void TerminalAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const AccessibleText now = selectionIndex == 0 ? accessibleTextOf(*view()) : AccessibleText{};
    *startOffset = now.selectionStart;
    *endOffset = now.selectionEnd;
}

int TerminalAccessible::selectionCount() const { return view()->hasSelection() ? 1 : 0; }

int TerminalAccessible::cursorPosition() const { return accessibleTextOf(*view()).cursor; }

QString TerminalAccessible::text(int startOffset, int endOffset) const
{
    const QString all = VisibleText(*view()).text;
    const int start = std::clamp(startOffset, 0, int(all.size()));
    const int end = std::clamp(endOffset, start, int(all.size()));
    return all.mid(start, end - start);
}

int TerminalAccessible::characterCount() const { return int(VisibleText(*view()).text.size()); }

QRect TerminalAccessible::characterRect(int offset) const
{
    const VisibleText visible(*view());
    const auto row = std::upper_bound(visible.rowStarts.begin(), visible.rowStarts.end(), offset);
    const int index = std::max(int(row - visible.rowStarts.begin()) - 1, 0);
    const QSizeF cell = view()->cellSize();
    const int column = offset - visible.rowStarts[size_t(index)];
    const QRect local(int(column * cell.width()), int(index * cell.height()), int(cell.width()),
        int(cell.height()));
    return QRect(view()->mapToGlobal(local.topLeft()), local.size());
}

int TerminalAccessible::offsetAtPoint(const QPoint& point) const
{
    const QPoint local = view()->mapFromGlobal(point);
    const QSizeF cell = view()->cellSize();
    const int row = std::clamp(int(local.y() / cell.height()), 0, view()->rows() - 1);
    const int column = std::max(int(local.x() / cell.width()), 0);
    return VisibleText(*view()).offsetOf(
        *view(), term::AbsPos{view()->displayOffset() + row, column});
}

QString TerminalAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return QString();
}

AccessibleText accessibleTextOf(const HostedTerminalView& view)
{
    VisibleText visible(view);
    const term::ScreenPos cursor = view.cursorPosition();
    AccessibleText now;
    now.cursor =
        visible.offsetOf(view, term::AbsPos{view.liveScreenTopLine() + cursor.row, cursor.column});
    if (const std::optional<term::SelectionRange> range = view.selectedRange()) {
        now.selectionStart = visible.offsetOf(view, range->start);
        now.selectionEnd = visible.offsetOf(view, range->end);
    }
    now.text = std::move(visible.text);
    return now;
}

void installTerminalAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) {
            auto* view = qobject_cast<HostedTerminalView*>(object);
            return className == QLatin1String("HostedTerminalView") && view
                ? static_cast<QAccessibleInterface*>(new TerminalAccessible(view))
                : nullptr;
        });
        return true;
    }();
    (void)installed;
}

} // namespace hosted
