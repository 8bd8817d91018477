/*
 * Tests the whole dialogue around installing a missing font: the question, the choice between
 * download table and platform service, and the result alert. makeFlow joins a real downloader
 * aimed at the local server, a platform service chosen by the test and a presenter that records
 * alerts. The flow owns all three, so tests keep raw pointers to read back what happened, and
 * these are valid only while the flow lives.
 */
#include "font_test_files.h"
#include "local_http_server.h"
#include "recording_alert_presenter.h"
#include "temp_home.h"

#include "preferences/font_installation_flow.h"
#include "preferences/unavailable_system_font_installer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString kHackPath = QStringLiteral("/source-foundry/Hack/master/build/ttf/Hack-Regular.ttf");

/// A platform font service that offers the given fonts and answers with a fixed result.
class ScriptedSystemFonts final : public SystemManagedFontInstaller {
public:
    ScriptedSystemFonts(QSet<QString> fonts, FontInstallResult result)
        : fonts_(std::move(fonts)), result_(std::move(result))
    {}
    QSet<QString> systemManagedDownloadableFonts() const override { return fonts_; }
    FontInstallResult installSystemManagedFont(const QString& font) override
    {
        asked.append(font);
        return result_;
    }
    // Records each font asked for, in order, so a test can tell that the service was passed over.
    QStringList asked;

private:
    QSet<QString> fonts_;
    FontInstallResult result_;
};

class FontInstallationFlowTest : public ::testing::Test {
protected:
    void TearDown() override { QFontDatabase::removeAllApplicationFonts(); }

    FontInstallationFlow makeFlow(std::unique_ptr<SystemManagedFontInstaller> systemFonts,
        std::chrono::milliseconds wait = 5s)
    {
        // The pointer is taken before the move, after which the recorder belongs to the flow. A
        // second call redirects alerts to the new flow's recorder.
        auto recorder = std::make_unique<RecordingAlertPresenter>();
        alerts = recorder.get();
        return FontInstallationFlow(
            std::make_unique<DownloadableFontInstaller>(server.baseUrl(), wait),
            std::move(systemFonts), std::move(recorder));
    }

    TempHome home;
    LocalHttpServer server;
    RecordingAlertPresenter* alerts = nullptr;
};

TEST_F(FontInstallationFlowTest, SystemServiceInstallsWhatTheDownloadTableLacks)
{
    // The service offers "Hack" too, so the test can see which source wins when both have a font.
    auto systemFonts = std::make_unique<ScriptedSystemFonts>(
        QSet<QString>{"Aptos", "Hack"}, FontInstallResult::installed("\"Aptos\" installed."));
    ScriptedSystemFonts* service = systemFonts.get();
    server.route(kHackPath, {200, fileBytes(kHackRegularPath)});
    FontInstallationFlow flow = makeFlow(std::move(systemFonts));

    EXPECT_TRUE(flow.installMissingFont("Aptos"));
    EXPECT_TRUE(flow.installMissingFont("Hack")); // the download table comes first

    // "Hack" is absent here and the server saw one request, so it came by download, while "Aptos"
    // came from the service without one.
    EXPECT_EQ(service->asked, QStringList({"Aptos"}));
    EXPECT_EQ(server.requestCount(), 1);
    // Each install adds two alerts, the question and then the result, so index 1 holds the result
    // for "Aptos". The count is asserted first because the lines below index into the list.
    ASSERT_EQ(alerts->alerts.size(), 4u);
    EXPECT_EQ(alerts->alerts[1].title, "Font Installed");
    EXPECT_EQ(alerts->alerts[1].text, "\"Aptos\" installed.");
}

TEST_F(FontInstallationFlowTest, LinuxHasNoSystemServiceToAsk)
{
    UnavailableSystemFontInstaller backend;
    EXPECT_TRUE(backend.systemManagedDownloadableFonts().isEmpty());
    const FontInstallResult result = backend.installSystemManagedFont("Aptos");
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message,
        "System font download timed out or \"Aptos\" is unavailable on this computer.");

    FontInstallationFlow flow = makeFlow(std::make_unique<UnavailableSystemFontInstaller>());
    // "Aptos" is not in the download table and this backend offers nothing, while "Fira Code" is
    // in the table and needs no platform service.
    EXPECT_FALSE(flow.hasAutomaticInstaller("Aptos"));
    EXPECT_TRUE(flow.hasAutomaticInstaller("Fira Code"));
}

TEST_F(FontInstallationFlowTest, CancelledDownloadEndsWithoutAResultAlert)
{
    LocalHttpServer::Response silent;
    silent.silent = true;
    server.route(kHackPath, silent);
    // The 30 s wait keeps a timeout from ending the download before the click at 200 ms.
    FontInstallationFlow flow = makeFlow(std::make_unique<UnavailableSystemFontInstaller>(), 30s);
    QTimer::singleShot(200, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget);
                dialog && dialog->isVisible()) {
                dialog->findChild<QPushButton*>()->click();
            }
        }
    });

    EXPECT_FALSE(flow.installMissingFont("Hack"));

    // Just the question was shown: the user who cancelled already knows the outcome, so no failure
    // is reported.
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Install Font?");
}

} // namespace
