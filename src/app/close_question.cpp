/*
 * Words the confirmation that precedes ending running programs, and shows it in a modal box.
 * closeQuestion builds the texts from the scope and the busy tabs without touching a widget, and
 * askToClose puts such a result on screen and turns the pressed button into a bool.
 */
#include "app/close_question.h"

#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

QString question(ClosingScope scope)
{
    switch (scope) {
    case ClosingScope::Tab: return QStringLiteral("Close this tab?");
    case ClosingScope::Window: return QStringLiteral("Close this window?");
    case ClosingScope::Application: return QStringLiteral("Quit Quillnest?");
    }
    // The switch has no default, so a compiler that checks enum switches can point out a new scope
    // left without a sentence.
    return {};
}

} // namespace

std::optional<CloseQuestion> closeQuestion(ClosingScope scope, const QList<BusyTab>& busyTabs)
{
    if (busyTabs.isEmpty()) {
        return std::nullopt;
    }
    CloseQuestion result;
    result.closeButton =
        scope == ClosingScope::Application ? QStringLiteral("Quit") : QStringLiteral("Close");
    if (busyTabs.size() == 1) {
        // Both values go into one arg() call, which fills the markers in a single pass, so a "%1"
        // inside a program name stays as it is. Tab and "vim" give "Close this tab? vim is still
        // running."
        result.text = QStringLiteral("%1 %2 is still running.")
                          .arg(question(scope), busyTabs.first().program);
        return result;
    }
    result.text = QStringLiteral("%1 %2 programs are still running.")
                      .arg(question(scope))
                      .arg(busyTabs.size());
    QStringList lines;
    for (const BusyTab& tab : busyTabs) {
        lines.append(QStringLiteral("%1 in %2").arg(tab.program, tab.title));
    }
    result.details = lines.join(u'\n');
    return result;
}

bool askToClose(const CloseQuestion& question, QWidget* parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillnest"), question.text,
        QMessageBox::NoButton, parent);
    box.setInformativeText(question.details);
    // One role for both, so the desktop's button layout keeps them in this order.
    QPushButton* close = box.addButton(question.closeButton, QMessageBox::ActionRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::ActionRole);
    box.setDefaultButton(close);
    box.setEscapeButton(cancel);
    box.exec();
    // Without a window manager to do it, nothing would make the window active again, and its
    // shortcuts would stay dead.
    if (parent != nullptr) {
        parent->window()->activateWindow();
    }
    // With custom buttons the result of exec() names no standard button, so the pressed button
    // itself is compared. Escape counts as a press of Cancel and gives false.
    return box.clickedButton() == close;
}
