#pragma once

#include <QString>

/// Every text the font installers show, in one place. `folder` is the font folder as the user
/// reads it (abbreviated with "~").
namespace FontInstallMessages {

inline const QString kInstallFailedTitle = QStringLiteral("Font Install Failed");
inline const QString kInstalledTitle = QStringLiteral("Font Installed");
inline const QString kInstallPromptTitle = QStringLiteral("Install Font?");
inline const QString kInstallButton = QStringLiteral("Install");
inline const QString kCancelButton = QStringLiteral("Cancel");
inline const QString kOkButton = QStringLiteral("OK");

QString installPrompt(const QString& font);
QString notInstalledNoInstaller(const QString& font);
QString noDownloadSource(const QString& font);
QString unableToAccessFolder(const QString& folder, const QString& error);
QString invalidDownloadURL(const QString& font);
QString downloadTimedOut(const QString& font, const QString& url);
QString httpStatus(int status, const QString& font);
QString noData(const QString& font);
QString downloadFailed(const QString& font, const QString& cause);
QString downloadTooLarge(const QString& font);
QString failedToInstall(const QString& font, const QString& folder, const QString& error);
QString failedToRegister(const QString& font, const QString& error);
QString notActiveYet(const QString& font, const QString& folder);
QString installedInto(const QString& font, const QString& folder);
QString systemDownloadUnavailable(const QString& font);

/// The {error} of a downloaded file that the font system would not load.
inline const QString kNotAFontError = QStringLiteral("the file is not a usable font");

} // namespace FontInstallMessages
