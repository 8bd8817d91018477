/*
 * Leads the user through installing a missing font: it checks that an installer knows the font,
 * asks for consent, installs and reports the outcome. installMissingFont runs these steps and
 * talks to the user through the alert presenter, while install picks the installer.
 */
#include "preferences/font_installation_flow.h"

#include "preferences/font_install_messages.h"
#include "preferences/message_box_alert_presenter.h"

namespace Msg = FontInstallMessages;

// Takes ownership of all three parts. They are used without a null check, so each must be set.
FontInstallationFlow::FontInstallationFlow(std::unique_ptr<DownloadableFontInstaller> downloads,
    std::unique_ptr<SystemManagedFontInstaller> systemFonts,
    std::unique_ptr<FontAlertPresenter> alerts)
    : downloads_(std::move(downloads)), systemFonts_(std::move(systemFonts)),
      alerts_(std::move(alerts))
{}

std::unique_ptr<FontInstallationFlow> FontInstallationFlow::standard(QWidget* parent)
{
    return std::make_unique<FontInstallationFlow>(std::make_unique<DownloadableFontInstaller>(),
        makeSystemManagedFontInstaller(), std::make_unique<MessageBoxAlertPresenter>(parent));
}

bool FontInstallationFlow::hasAutomaticInstaller(const QString& font) const
{
    // value() gives an empty list for a font not in the table, and only then are the system fonts
    // asked.
    return !downloads_->downloadableFontURLs().value(font).isEmpty() ||
        systemFonts_->systemManagedDownloadableFonts().contains(font);
}

bool FontInstallationFlow::installMissingFont(const QString& font)
{
    if (!hasAutomaticInstaller(font)) {
        alerts_->present({Msg::kInstallFailedTitle, Msg::notInstalledNoInstaller(font),
            FontAlert::Style::Warning, {Msg::kOkButton}});
        return false;
    }
    const int answer = alerts_->present({Msg::kInstallPromptTitle, Msg::installPrompt(font),
        FontAlert::Style::Informational, {Msg::kInstallButton, Msg::kCancelButton}});
    // Index 0 is the Install button; Cancel (1) and a dismissed alert (-1) both end here.
    if (answer != 0) {
        return false;
    }
    const FontInstallResult result = install(font);
    // Tested before success, because a cancelled result also has success false and would bring up
    // a failure alert without text.
    if (result.cancelled) {
        return false;
    }
    alerts_->present(
        {result.success ? Msg::kInstalledTitle : Msg::kInstallFailedTitle, result.message,
            result.success ? FontAlert::Style::Informational : FontAlert::Style::Warning,
            {Msg::kOkButton}});
    return result.success;
}

FontInstallResult FontInstallationFlow::install(const QString& font)
{
    // The download table comes first for a font that both installers know.
    const QStringList urls = downloads_->downloadableFontURLs().value(font);
    if (!urls.isEmpty()) {
        return downloads_->installDownloadableFont(font, urls);
    }
    // The check in installMissingFont has passed, so a font without URLs is one the system
    // installer listed.
    return systemFonts_->installSystemManagedFont(font);
}
