#include "preferences/message_box_alert_presenter.h"

#include <QList>
#include <QMessageBox>
#include <QPushButton>

MessageBoxAlertPresenter::MessageBoxAlertPresenter(QWidget* parent) : parent_(parent) {}

int MessageBoxAlertPresenter::present(const FontAlert& alert)
{
    QMessageBox box(alert.style == FontAlert::Style::Warning ? QMessageBox::Warning : QMessageBox::Information,
                    alert.title, alert.text, QMessageBox::NoButton, parent_);
    QList<QPushButton*> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i) {
        // The first button is the default; the last one answers Escape.
        const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        buttons.append(box.addButton(alert.buttons[i], role));
    }
    if (!buttons.isEmpty()) {
        box.setDefaultButton(buttons.first());
        box.setEscapeButton(buttons.last());
    }
    box.exec();
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}
