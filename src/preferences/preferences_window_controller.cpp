#include "preferences/preferences_window_controller.h"

#include "preferences/download_marker.h"
#include "preferences/font_availability.h"
#include "preferences/font_menu.h"
#include "preferences/font_size_rules.h"
#include "preferences/preferences_choices.h"
#include "preferences/preferences_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontDatabase>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kLabelWidth = 110;
constexpr int kMinimumControlWidth = 220;

QFont labelFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(12);
    font.setWeight(QFont::Medium);
    return font;
}

/// One labelled row: the label right-aligned in the label column, then the control.
QWidget* row(const QString& labelText, QWidget* control)
{
    auto* container = new QWidget;
    auto* layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* label = new QLabel(labelText);
    label->setFont(labelFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    control->setMinimumWidth(kMinimumControlWidth);
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addWidget(control, 0, Qt::AlignVCenter);
    layout->addStretch();
    return container;
}

QLineEdit* textField(const QString& objectName, const QString& placeholder)
{
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    return field;
}

QComboBox* popUp(const QString& objectName, const QStringList& titles)
{
    auto* popUp = new QComboBox;
    popUp->setObjectName(objectName);
    popUp->addItems(titles);
    return popUp;
}

/// Gives every row label the same width: 110, or the widest label's text where the font makes
/// that wider, so no label is cut off and the controls still line up.
void alignLabelColumn(const QList<QLabel*>& labels)
{
    int width = kLabelWidth;
    for (const QLabel* label : labels) {
        width = std::max(width, label->sizeHint().width());
    }
    for (QLabel* label : labels) {
        label->setFixedWidth(width);
    }
}

QToolButton* stepperButton(const QString& objectName, const QString& text)
{
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setFixedWidth(30);
    return button;
}

} // namespace

PreferencesWindowController::PreferencesWindowController(const AppSettings& settings,
    SaveCallback onSave, std::unique_ptr<FontInstallationFlow> fontInstallation)
    : QWidget(nullptr,
          Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      onSave_(std::move(onSave)),
      fontInstallation_(
          fontInstallation ? std::move(fontInstallation) : FontInstallationFlow::standard(this))
{
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(540, 360);
    // Escape and Ctrl+W close the window, as they close a Linux desktop's preferences windows.
    for (const QKeySequence& keys :
        {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    buildWindow();
    showControlValues(controlsFromSettings(settings));
}

PreferencesWindowController::~PreferencesWindowController()
{
    // A focused field loses its focus while the children are destroyed and would commit into a
    // controller that is already half gone.
    for (QLineEdit* field :
        {startupDirectoryField_, scrollbackField_, historyFileField_, historySizeField_}) {
        field->disconnect(this);
    }
}

void PreferencesWindowController::buildWindow()
{
    themePopUp_ = popUp("themePopUp", preferencesThemeNames());
    fontPopUp_ = popUp("fontPopUp", {});
    fontPopUp_->setIconSize(QSize(kDownloadMarkerSize, kDownloadMarkerSize));
    newSessionDirectoryModePopUp_ =
        popUp("newSessionDirectoryModePopUp", newSessionDirectoryModeNames());
    startupDirectoryField_ = textField("startupDirectoryField", "~/");
    scrollbackField_ = textField("scrollbackField", "5000");
    historyFileField_ = textField("historyFileField", "~/.quillnest");
    historySizeField_ = textField("historySizeField", "10000");
    historyToggle_ = new QCheckBox(QStringLiteral("Persistent shell history"));
    historyToggle_->setObjectName("historyToggle");

    fontSizeStepper_ = new QButtonGroup(this);
    auto* smaller = stepperButton("fontSizeSmaller", QStringLiteral("\u2212"));
    auto* larger = stepperButton("fontSizeLarger", QStringLiteral("+"));
    fontSizeStepper_->addButton(smaller, kSmallerSegment);
    fontSizeStepper_->addButton(larger, kLargerSegment);
    fontSizePreviewLabel_ = new QLabel(QStringLiteral("Default"));
    fontSizePreviewLabel_->setObjectName("fontSizePreviewLabel");
    fontSizePreviewLabel_->setFont(labelFont());
    fontSizePreviewLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fontSizePreviewLabel_->setMinimumWidth(140);
    auto* fontSizeControl = new QWidget;
    auto* fontSizeLayout = new QHBoxLayout(fontSizeControl);
    fontSizeLayout->setContentsMargins(0, 0, 0, 0);
    fontSizeLayout->setSpacing(8);
    auto* stepperLayout = new QHBoxLayout;
    stepperLayout->setSpacing(0); // the two buttons sit together like one control
    stepperLayout->addWidget(smaller);
    stepperLayout->addWidget(larger);
    fontSizeLayout->addLayout(stepperLayout);
    fontSizeLayout->addWidget(fontSizePreviewLabel_, 0, Qt::AlignVCenter);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 0);
    stack->setSpacing(12);
    stack->addWidget(row(QStringLiteral("Theme"), themePopUp_));
    stack->addWidget(row(QStringLiteral("Font"), fontPopUp_));
    stack->addWidget(row(QStringLiteral("Font Size"), fontSizeControl));
    stack->addWidget(row(QStringLiteral("Startup Directory"), startupDirectoryField_));
    stack->addWidget(row(QStringLiteral("New Tabs/Windows"), newSessionDirectoryModePopUp_));
    stack->addWidget(row(QStringLiteral("Scrollback"), scrollbackField_));
    stack->addWidget(historyToggle_, 0, Qt::AlignLeft);
    stack->addWidget(row(QStringLiteral("History File"), historyFileField_));
    stack->addWidget(row(QStringLiteral("History Size"), historySizeField_));
    stack->addStretch(); // the rows hang from the top
    QList<QLabel*> rowLabels;
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() != nullptr) {
            rowLabels.append(label);
        }
    }
    alignLabelColumn(rowLabels);

    // activated and clicked come from the user only, so filling the controls saves nothing.
    connect(
        themePopUp_, &QComboBox::activated, this, &PreferencesWindowController::controlsChanged);
    connect(fontPopUp_, &QComboBox::activated, this,
        &PreferencesWindowController::fontSelectionChanged);
    connect(fontSizeStepper_, &QButtonGroup::idClicked, this,
        &PreferencesWindowController::adjustFontSize);
    connect(newSessionDirectoryModePopUp_, &QComboBox::activated, this,
        &PreferencesWindowController::controlsChanged);
    connect(
        historyToggle_, &QCheckBox::clicked, this, &PreferencesWindowController::controlsChanged);
    for (QLineEdit* field :
        {startupDirectoryField_, scrollbackField_, historyFileField_, historySizeField_}) {
        // Emitted on Return and when the field loses focus: the two ways an edit is committed.
        connect(field, &QLineEdit::editingFinished, this,
            &PreferencesWindowController::controlsChanged);
    }
}

void PreferencesWindowController::showControlValues(const PreferencesControlValues& values)
{
    themePopUp_->setCurrentIndex(values.theme ? themePopUp_->findText(*values.theme) : -1);
    selectedFontName_ = values.fontName;
    populateFontMenu(selectedFontName_);
    selectedFontSize_ = values.fontSize;
    fontSizePreviewLabel_->setText(fontSizeText(selectedFontSize_));
    startupDirectoryField_->setText(values.startupDirectoryText);
    newSessionDirectoryModePopUp_->setCurrentIndex(values.newSessionDirectoryMode
            ? newSessionDirectoryModePopUp_->findText(*values.newSessionDirectoryMode)
            : -1);
    scrollbackField_->setText(values.scrollbackText);
    historySizeField_->setText(values.historySizeText);
    historyFileField_->setText(values.historyFileText);
    historyToggle_->setChecked(values.persistentHistory);
    enableHistoryFields();
}

PreferencesControlValues PreferencesWindowController::controlValues() const
{
    const auto selectedTitle = [](const QComboBox* popUp) {
        return popUp->currentIndex() >= 0 ? std::optional<QString>(popUp->currentText())
                                          : std::nullopt;
    };
    PreferencesControlValues values;
    values.theme = selectedTitle(themePopUp_);
    values.fontName = selectedFontName_;
    values.fontSize = selectedFontSize_;
    values.scrollbackText = scrollbackField_->text();
    values.startupDirectoryText = startupDirectoryField_->text();
    values.newSessionDirectoryMode = selectedTitle(newSessionDirectoryModePopUp_);
    values.persistentHistory = historyToggle_->isChecked();
    values.historyFileText = historyFileField_->text();
    values.historySizeText = historySizeField_->text();
    return values;
}

void PreferencesWindowController::enableHistoryFields()
{
    historyFileField_->setEnabled(historyToggle_->isChecked());
    historySizeField_->setEnabled(historyToggle_->isChecked());
}

void PreferencesWindowController::controlsChanged()
{
    enableHistoryFields();
    selectedFontSize_ = nearestAllowedFontSize(selectedFontSize_);
    fontSizePreviewLabel_->setText(fontSizeText(selectedFontSize_));
    const AppSettings settings = settingsFromControls(controlValues());
    showSavedLineCounts(settings);
    onSave_(settings);
}

void PreferencesWindowController::showSavedLineCounts(const AppSettings& settings)
{
    // A number that was not taken as typed (a word, nothing, too small) shows what was saved
    // instead; an accepted one is left alone, with the cursor where it is.
    const PreferencesControlValues saved = controlsFromSettings(settings);
    for (const auto& [field, text] : {std::pair{scrollbackField_, saved.scrollbackText},
             std::pair{historySizeField_, saved.historySizeText}}) {
        if (field->text() != text) {
            field->setText(text);
        }
    }
}

void PreferencesWindowController::fontSelectionChanged()
{
    const QString name = chosenFontName(fontPopUp_->currentData());
    if (isFontInstalled(name) || fontInstallation_->installMissingFont(name)) {
        applyFont(name);
    } else {
        populateFontMenu(selectedFontName_);
    }
}

void PreferencesWindowController::applyFont(const QString& name)
{
    selectedFontName_ = name;
    populateFontMenu(name);
    controlsChanged();
}

void PreferencesWindowController::adjustFontSize(int segment)
{
    const FontSizeStep step = ::adjustFontSize(selectedFontSize_, segment);
    switch (step.kind) {
    case FontSizeStep::Kind::Ignore: return;
    case FontSizeStep::Kind::Beep: QApplication::beep(); return;
    case FontSizeStep::Kind::Resize:
        selectedFontSize_ = step.size;
        controlsChanged();
        return;
    }
}

void PreferencesWindowController::populateFontMenu(const QString& name)
{
    const std::vector<FontMenuItem> items = fontMenuItems(isFontInstalled,
        [this](const QString& font) { return fontInstallation_->hasAutomaticInstaller(font); });
    fontPopUp_->clear();
    for (const FontMenuItem& item : items) {
        if (item.showsDownloadMarker) {
            fontPopUp_->addItem(downloadMarkerIcon(), item.name, item.name);
            fontPopUp_->setItemData(
                fontPopUp_->count() - 1, kDownloadMarkerDescription, Qt::AccessibleDescriptionRole);
        } else {
            fontPopUp_->addItem(item.name, item.name);
        }
    }
    // Below the specified names, the monospaced families this machine has that can write Latin
    // letters (the colour emoji font is fixed-pitch too).
    QStringList fixedPitch;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin)) {
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family))
            fixedPitch.append(family);
    }
    const QStringList extras = extraFixedPitchFamilies(fixedPitch);
    if (!extras.isEmpty()) {
        fontPopUp_->insertSeparator(fontPopUp_->count());
        for (const QString& family : extras)
            fontPopUp_->addItem(family, family);
    }
    const int extra = fontPopUp_->findData(name);
    fontPopUp_->setCurrentIndex(
        extra >= int(items.size()) ? extra : fontMenuSelectionIndex(items, name));
}

void PreferencesWindowController::closeEvent(QCloseEvent* event)
{
    emit closing();
    event->accept();
}
