#pragma once

#include "preferences/font_installation_flow.h"
#include "settings/app_settings.h"

#include <QWidget>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct PreferencesControlValues;

/// The Preferences window: every setting in one column of labelled controls, applied live.
/// Each committed change (a menu choice, a click on the checkbox, a size step, Return in a
/// field or leaving it) builds a complete new settings record and hands it to `onSave`; a font
/// that is not installed is offered for installation first.
///
/// How the owner uses it:
///
///     auto* preferences = new PreferencesWindowController(store.settings(), [](const AppSettings& s) {
///         store.setSettings(s);               // saves all nine keys
///         /* applyCurrentSettings() on every open tab */
///     });
///     connect(preferences, &PreferencesWindowController::closing, preferences, &QObject::deleteLater);
///     preferences->show();                    // then centre it, raise() and activateWindow()
///
/// Keep one at a time: while it exists, a second Preferences command only raises it. closing()
/// is emitted from inside the close event, so the owner must release the window with deleteLater().
class PreferencesWindowController : public QWidget {
    Q_OBJECT

public:
    using SaveCallback = std::function<void(const AppSettings&)>;

    /// Shows `settings` in the controls without saving anything. Missing fonts are installed
    /// through `fontInstallation`, by default from the built-in download sources with alerts
    /// over this window.
    PreferencesWindowController(const AppSettings& settings, SaveCallback onSave,
        std::unique_ptr<FontInstallationFlow> fontInstallation = nullptr);
    ~PreferencesWindowController() override;

    QString selectedFontName() const { return selectedFontName_; }
    double selectedFontSize() const { return selectedFontSize_; }

    /// Reads every control, builds the settings and hands them to onSave.
    void controlsChanged();
    /// Applies the font chosen in the font menu, installing it first when it is missing.
    void fontSelectionChanged();
    /// One press of the size stepper's button `segment`.
    void adjustFontSize(int segment);
    /// Rebuilds the font menu with current markers and selects `name`.
    void populateFontMenu(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;

signals:
    /// The window is about to close; nothing is saved then.
    void closing();

private:
    void buildWindow();
    void showControlValues(const PreferencesControlValues& values);
    PreferencesControlValues controlValues() const;
    void applyFont(const QString& name);
    void enableHistoryFields();
    void showSavedLineCounts(const AppSettings& settings);

    SaveCallback onSave_;
    std::unique_ptr<FontInstallationFlow> fontInstallation_;

    QComboBox* themePopUp_ = nullptr;
    QComboBox* fontPopUp_ = nullptr;
    QButtonGroup* fontSizeStepper_ = nullptr;
    QLabel* fontSizePreviewLabel_ = nullptr;
    QLineEdit* scrollbackField_ = nullptr;
    QLineEdit* startupDirectoryField_ = nullptr;
    QComboBox* newSessionDirectoryModePopUp_ = nullptr;
    QCheckBox* historyToggle_ = nullptr;
    QLineEdit* historyFileField_ = nullptr;
    QLineEdit* historySizeField_ = nullptr;

    QString selectedFontName_ = QStringLiteral("Menlo");
    double selectedFontSize_ = 14;
};
