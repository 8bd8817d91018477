#include "font_test_files.h"
#include "local_http_server.h"
#include "recording_alert_presenter.h"
#include "temp_home.h"
#include "preferences/font_menu.h"
#include "preferences/preferences_choices.h"
#include "wait_until.h"

#include "preferences/font_availability.h"
#include "preferences/preferences_window_controller.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kHackPath = QStringLiteral("/source-foundry/Hack/master/build/ttf/Hack-Regular.ttf");

// Runs with a font configuration that holds only DejaVu, so no font of the menu is installed
// unless a test registers or installs it.
class PreferencesWindowTest : public ::testing::Test {
protected:
    void TearDown() override { QFontDatabase::removeAllApplicationFonts(); }

    std::unique_ptr<PreferencesWindowController> makeWindow(
        const AppSettings& settings, QList<int> answers = {})
    {
        auto recorder = std::make_unique<RecordingAlertPresenter>(std::move(answers));
        alerts = recorder.get();
        auto flow = std::make_unique<FontInstallationFlow>(
            std::make_unique<DownloadableFontInstaller>(server.baseUrl(), 5s),
            makeSystemManagedFontInstaller(), std::move(recorder));
        return std::make_unique<PreferencesWindowController>(
            settings, [this](const AppSettings& s) { saves.push_back(s); }, std::move(flow));
    }

    template <typename T> static T* control(PreferencesWindowController& window, const char* name)
    {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void choose(QComboBox* popUp, const QString& title)
    {
        popUp->setCurrentIndex(popUp->findText(title));
        emit popUp->activated(popUp->currentIndex());
    }

    // The labels of the rows, top to bottom; each names its row's control as its buddy.
    static QList<QLabel*> rowLabels(PreferencesWindowController& window)
    {
        QList<QLabel*> labels;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (label->buddy() != nullptr) {
                labels.append(label);
            }
        }
        return labels;
    }

    static void pressReturn(QLineEdit* field)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }

    static AppSettings customSettings()
    {
        AppSettings settings;
        settings.theme = "Nord";
        settings.fontName = "Courier";
        settings.fontSize = 17;
        settings.scrollback = 250;
        settings.startupDirectory = "~/projects";
        settings.newSessionDirectoryMode = "Use Active Tab/Window Directory";
        settings.persistentHistory = false;
        settings.historyFile = "~/.h";
        settings.historySize = 300;
        return settings;
    }

    TempHome home;
    LocalHttpServer server;
    RecordingAlertPresenter* alerts = nullptr;
    std::vector<AppSettings> saves;
};

TEST_F(PreferencesWindowTest, WindowShowsTheRecordWithoutSaving)
{
    auto window = makeWindow(customSettings());

    EXPECT_EQ(window->windowTitle(), "Preferences");
    EXPECT_EQ(window->minimumSize(), QSize(540, 360));
    EXPECT_EQ(window->maximumSize(), QSize(540, 360));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(control<QComboBox>(*window, "themePopUp")->currentText(), "Nord");
    EXPECT_EQ(control<QComboBox>(*window, "themePopUp")->count(), 10);
    EXPECT_EQ(control<QComboBox>(*window, "fontPopUp")->currentText(), "Courier");
    // The specified fifteen, then below a separator the installed monospaced families.
    const QComboBox* fonts = control<QComboBox>(*window, "fontPopUp");
    ASSERT_GE(fonts->count(), 15);
    for (int index = 0; index < 15; ++index)
        EXPECT_EQ(fonts->itemText(index), preferencesFontNames()[index]);
    if (fonts->count() > 15) {
        EXPECT_EQ(fonts->itemData(15, Qt::AccessibleDescriptionRole).toString(), "separator");
        for (int index = 16; index < fonts->count(); ++index)
            EXPECT_TRUE(QFontDatabase::isFixedPitch(fonts->itemText(index)));
    }
    EXPECT_EQ(control<QLabel>(*window, "fontSizePreviewLabel")->text(), "16 pt");
    EXPECT_EQ(window->selectedFontSize(), 16);
    EXPECT_EQ(control<QComboBox>(*window, "newSessionDirectoryModePopUp")->currentText(),
        "Use Active Tab/Window Directory");
    EXPECT_FALSE(control<QCheckBox>(*window, "historyToggle")->isChecked());
    EXPECT_EQ(control<QCheckBox>(*window, "historyToggle")->text(), "Persistent shell history");
    const struct {
        const char* name;
        const char* text;
        const char* placeholder;
        bool enabled;
    } fields[] = {{"startupDirectoryField", "~/projects", "~/", true},
        {"scrollbackField", "250", "5000", true},
        {"historyFileField", "~/.h", "~/.quillnest", false},
        {"historySizeField", "300", "10000", false}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        auto* field = control<QLineEdit>(*window, f.name);
        EXPECT_EQ(field->text().toStdString(), f.text);
        EXPECT_EQ(field->placeholderText().toStdString(), f.placeholder);
        EXPECT_EQ(field->isEnabled(), f.enabled);
    }
    QStringList labels;
    for (QLabel* label : rowLabels(*window)) {
        labels.append(label->text());
    }
    EXPECT_EQ(labels,
        QStringList({"Theme", "Font", "Font Size", "Startup Directory", "New Tabs/Windows",
            "Scrollback", "History File", "History Size"}));
    EXPECT_TRUE(saves.empty());
}

// The label column is at least 110 wide and as wide as the widest label, in whatever font and
// resolution the desktop gives; the controls still fit in the fixed window.
TEST_F(PreferencesWindowTest, TheFontMenuLeavesOutFixedPitchFamiliesWithoutLatinLetters)
{
    // The colour emoji font has one advance for every glyph, but no letters to type in.
    const int emoji =
        QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    ASSERT_NE(emoji, -1);
    ASSERT_TRUE(QFontDatabase::isFixedPitch("Noto Color Emoji"));
    auto window = makeWindow(AppSettings());
    const QComboBox* fonts = control<QComboBox>(*window, "fontPopUp");
    EXPECT_EQ(fonts->findText("Noto Color Emoji"), -1);
    EXPECT_NE(fonts->findText("DejaVu Sans Mono"), -1);
    QFontDatabase::removeApplicationFont(emoji);
}

TEST_F(PreferencesWindowTest, EveryLabelAndControlIsFullyVisibleInTheFixedWindow)
{
    auto window = makeWindow(AppSettings());
    window->show();
    window->layout()->activate();
    ASSERT_EQ(window->size(), QSize(540, 360));

    const QList<QLabel*> labels = rowLabels(*window);
    ASSERT_EQ(labels.size(), 8);
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(label->width(), 110);
        EXPECT_EQ(label->width(), labels.first()->width());
        EXPECT_GE(label->mapTo(window.get(), QPoint()).x(), 20);
        const QRect control(label->buddy()->mapTo(window.get(), QPoint()), label->buddy()->size());
        EXPECT_GE(control.width(), 220);
        EXPECT_LE(control.right(), window->width() - 20);
    }
}

// A line count that was not taken as typed shows the number that was saved.
TEST_F(PreferencesWindowTest, CommittedLineCountFieldsShowTheSavedNumber)
{
    const struct {
        const char* typed;
        const char* scrollbackShown;
        const char* historySizeShown;
    } cases[] = {{"abc", "5000", "10000"}, {"", "5000", "10000"}, {"-20", "5000", "10000"},
        {"50", "100", "100"}, {"250", "250", "250"}, {"12abc", "100", "100"}};
    auto window = makeWindow(AppSettings());
    auto* scrollback = control<QLineEdit>(*window, "scrollbackField");
    auto* historySize = control<QLineEdit>(*window, "historySizeField");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        scrollback->setText(c.typed);
        pressReturn(scrollback);
        EXPECT_EQ(scrollback->text().toStdString(), c.scrollbackShown);
        EXPECT_EQ(QString::number(saves.back().scrollback).toStdString(), c.scrollbackShown);

        historySize->setText(c.typed);
        pressReturn(historySize);
        EXPECT_EQ(historySize->text().toStdString(), c.historySizeShown);
        EXPECT_EQ(QString::number(saves.back().historySize).toStdString(), c.historySizeShown);
    }
}

TEST_F(PreferencesWindowTest, LeavingAnEditedFieldCommitsIt)
{
    auto window = makeWindow(AppSettings());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    auto* startup = control<QLineEdit>(*window, "startupDirectoryField");
    startup->setFocus();
    ASSERT_TRUE(waitUntil([&] { return startup->hasFocus(); }));
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(startup, &typed);

    control<QLineEdit>(*window, "historyFileField")->setFocus();

    ASSERT_TRUE(waitUntil([&] { return !saves.empty(); }));
    EXPECT_EQ(saves.back().startupDirectory, "~/x");
}

TEST_F(PreferencesWindowTest, ClosingEmitsClosingAndSavesNothing)
{
    auto window = makeWindow(AppSettings());
    int closes = 0;
    QObject::connect(window.get(), &PreferencesWindowController::closing, [&] { ++closes; });
    window->show();

    window->close();

    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(saves.empty());
}

TEST_F(PreferencesWindowTest, EscapeAndControlWCloseTheWindowEvenFromAField)
{
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        auto window = makeWindow(AppSettings());
        int closes = 0;
        QObject::connect(window.get(), &PreferencesWindowController::closing, [&] { ++closes; });
        window->show();
        window->activateWindow();
        QLineEdit* field = control<QLineEdit>(*window, "scrollbackField");
        field->setFocus();
        ASSERT_TRUE(waitUntil([&] { return field->hasFocus(); }));
        QTest::keyClick(field, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(PreferencesWindowTest, MarkerOnMissingInstallableFontsOnly)
{
    ASSERT_NE(QFontDatabase::addApplicationFont(kHackRegularPath), -1);
    auto window = makeWindow(AppSettings());
    auto* fonts = control<QComboBox>(*window, "fontPopUp");

    QStringList marked;
    for (int i = 0; i < fonts->count(); ++i) {
        if (!fonts->itemIcon(i).isNull()) {
            marked.append(fonts->itemText(i));
            EXPECT_EQ(
                fonts->itemData(i, Qt::AccessibleDescriptionRole).toString(), "Download font");
        }
    }
    EXPECT_EQ(marked,
        QStringList({"PT Mono", "Fira Code", "JetBrains Mono", "Source Code Pro", "IBM Plex Mono",
            "Inconsolata"}));
}

TEST_F(PreferencesWindowTest, InstalledFontAppliesAtOnce)
{
    ASSERT_NE(QFontDatabase::addApplicationFont(kHackRegularPath), -1);
    auto window = makeWindow(customSettings());

    choose(control<QComboBox>(*window, "fontPopUp"), "Hack");

    EXPECT_TRUE(alerts->alerts.empty());
    ASSERT_EQ(saves.size(), 1u);
    AppSettings expected = customSettings();
    expected.fontName = "Hack";
    expected.fontSize = 16;
    EXPECT_EQ(saves.back(), expected);
    EXPECT_EQ(window->selectedFontName(), "Hack");
}

TEST_F(PreferencesWindowTest, MissingFontWithoutInstallerPutsTheMenuBack)
{
    auto window = makeWindow(customSettings());
    auto* fonts = control<QComboBox>(*window, "fontPopUp");

    choose(fonts, "Aptos");

    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0],
        (FontAlert{"Font Install Failed",
            "\"Aptos\" is not installed and no automatic installer is configured.",
            FontAlert::Style::Warning, {"OK"}}));
    EXPECT_EQ(fonts->currentText(), "Courier");
    EXPECT_TRUE(saves.empty());
}

TEST_F(PreferencesWindowTest, CancelInThePromptDownloadsNothing)
{
    auto window = makeWindow(customSettings(), {1});
    auto* fonts = control<QComboBox>(*window, "fontPopUp");

    choose(fonts, "Hack");

    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0],
        (FontAlert{"Install Font?", "\"Hack\" is not installed. Install it now?",
            FontAlert::Style::Informational, {"Install", "Cancel"}}));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(fonts->currentText(), "Courier");
    EXPECT_TRUE(saves.empty());
}

TEST_F(PreferencesWindowTest, InstallingADownloadableFontAppliesAndUnmarksIt)
{
    server.route(kHackPath, {200, fileBytes(kHackRegularPath)});
    auto window = makeWindow(customSettings(), {0, 0});
    auto* fonts = control<QComboBox>(*window, "fontPopUp");
    ASSERT_FALSE(fonts->itemIcon(fonts->findText("Hack")).isNull());

    choose(fonts, "Hack");

    ASSERT_EQ(alerts->alerts.size(), 2u);
    EXPECT_EQ(alerts->alerts[1],
        (FontAlert{"Font Installed", "\"Hack\" installed into ~/.local/share/fonts.",
            FontAlert::Style::Informational, {"OK"}}));
    EXPECT_TRUE(QFileInfo::exists(home.dataHome() + "/fonts/Hack-0.ttf"));
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves.back().fontName, "Hack");
    EXPECT_EQ(fonts->currentText(), "Hack");
    EXPECT_TRUE(fonts->itemIcon(fonts->currentIndex()).isNull());
}

TEST_F(PreferencesWindowTest, FailedInstallationKeepsSettingsAndSelection)
{
    server.route(kHackPath, {404, "gone"});
    auto window = makeWindow(customSettings(), {0, 0});
    auto* fonts = control<QComboBox>(*window, "fontPopUp");

    choose(fonts, "Hack");

    ASSERT_EQ(alerts->alerts.size(), 2u);
    EXPECT_EQ(alerts->alerts[1],
        (FontAlert{"Font Install Failed", "Download source returned HTTP 404 for \"Hack\".",
            FontAlert::Style::Warning, {"OK"}}));
    EXPECT_EQ(fonts->currentText(), "Courier");
    EXPECT_EQ(window->selectedFontName(), "Courier");
    EXPECT_TRUE(saves.empty());
    EXPECT_FALSE(isFontInstalled("Hack"));
}

} // namespace
