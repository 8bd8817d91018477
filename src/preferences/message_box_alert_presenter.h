#pragma once

#include "preferences/font_alert.h"

class QWidget;

/// Presents alerts as application-modal message boxes over `parent`.
class MessageBoxAlertPresenter final : public FontAlertPresenter {
public:
    explicit MessageBoxAlertPresenter(QWidget* parent);
    int present(const FontAlert& alert) override;

private:
    QWidget* parent_;
};
