#pragma once

#include "preferences/font_alert.h"

#include <QList>

#include <vector>

/// Records the alerts it is asked to show and answers each with the next scripted button index
/// (the first button once the script runs out), so no test ever shows a real modal box.
class RecordingAlertPresenter final : public FontAlertPresenter {
public:
    explicit RecordingAlertPresenter(QList<int> answers = {}) : answers_(std::move(answers)) {}

    int present(const FontAlert& alert) override
    {
        alerts.push_back(alert);
        return answers_.isEmpty() ? 0 : answers_.takeFirst();
    }

    std::vector<FontAlert> alerts;

private:
    QList<int> answers_;
};
