#pragma once

#include <QString>

/// The outcome of installing a font, shown to the user in an alert. A download the user
/// cancelled is neither success nor failure: the flow ends quietly, as after "Cancel" in the
/// prompt.
struct FontInstallResult {
    bool success = false;
    QString message;
    bool cancelled = false;

    static FontInstallResult installed(QString message)
    {
        return {true, std::move(message), false};
    }
    static FontInstallResult failed(QString message) { return {false, std::move(message), false}; }
    static FontInstallResult cancelledByUser() { return {false, QString(), true}; }
};
