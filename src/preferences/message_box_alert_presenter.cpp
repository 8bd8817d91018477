#include "preferences/message_box_alert_presenter.h"

#include <QList>
#include <QMessageBox>
#include <QPushButton>

MessageBoxAlertPresenter::MessageBoxAlertPresenter(QWidget* parent) : parent_(parent) {}

int MessageBoxAlertPresenter::present(const FontAlert& alert)
{
    QMessageBox box(
        alert.style == FontAlert::Style::Warning ? QMessageBox::Warning : QMessageBox::Information,
        alert.title, alert.text, QMessageBox::NoButton, parent_);
    QList<QPushButton*> buttons;
    for (const QString& title : alert.buttons) {
        // One role for all, so the desktop's button layout keeps them in the order given.
        buttons.append(box.addButton(title, QMessageBox::ActionRole));
    }
    if (!buttons.isEmpty()) {
        // The first button is the default; the last one answers Escape.
        box.setDefaultButton(buttons.first());
        box.setEscapeButton(buttons.last());
    }
    box.exec();
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}
