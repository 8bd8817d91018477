/*
 * Builds the sentences the font installation shows, filling names, folders and causes into fixed
 * patterns. The functions keep no state and only format what they are given, so callers choose the
 * message and shorten folder paths beforehand. Font names are put in quotation marks here and must
 * arrive without them.
 */
#include "preferences/font_install_messages.h"

namespace FontInstallMessages {

namespace {

QString quoted(const QString& font) { return '"' + font + '"'; }

} // namespace

QString installPrompt(const QString& font)
{
    return QStringLiteral("%1 is not installed. Install it now?").arg(quoted(font));
}

QString notInstalledNoInstaller(const QString& font)
{
    return QStringLiteral("%1 is not installed and no automatic installer is configured.")
        .arg(quoted(font));
}

QString noDownloadSource(const QString& font)
{
    return QStringLiteral("No automatic download source is configured for %1.").arg(quoted(font));
}

QString unableToAccessFolder(const QString& folder, const QString& error)
{
    return QStringLiteral("Unable to access %1: %2").arg(folder, error);
}

QString invalidDownloadURL(const QString& font)
{
    return QStringLiteral("Invalid download URL configured for %1.").arg(quoted(font));
}

QString downloadTimedOut(const QString& font, const QString& url)
{
    // Both values go in with one call, so the "%5B" of an encoded URL stays text and is not taken
    // for a place marker.
    return QStringLiteral("Download timed out for %1 from %2.").arg(quoted(font), url);
}

QString httpStatus(int status, const QString& font)
{
    // The status goes in first; being only digits, it cannot bring in a marker that the second
    // call would fill.
    return QStringLiteral("Download source returned HTTP %1 for %2.").arg(status).arg(quoted(font));
}

QString noData(const QString& font)
{
    return QStringLiteral("Download source returned no data for %1.").arg(quoted(font));
}

QString downloadFailed(const QString& font, const QString& cause)
{
    // The pattern adds the full stop, so the cause should come without one.
    return QStringLiteral("Could not download %1: %2.").arg(quoted(font), cause);
}

QString downloadTooLarge(const QString& font)
{
    // The figure repeats FontDownloader::kMaximumBytes, and the two have to change together.
    return QStringLiteral("Download source returned more than 64 MiB for %1.").arg(quoted(font));
}

QString failedToInstall(const QString& font, const QString& folder, const QString& error)
{
    return QStringLiteral("Failed to install %1 into %2: %3").arg(quoted(font), folder, error);
}

QString failedToRegister(const QString& font, const QString& error)
{
    return QStringLiteral("Downloaded %1 but failed to register it: %2").arg(quoted(font), error);
}

QString notActiveYet(const QString& font, const QString& folder)
{
    // For files that were written and loaded although the family name is still not listed.
    return QStringLiteral("%1 was copied to %2 but is not active yet. Try restarting the app.")
        .arg(quoted(font), folder);
}

QString installedInto(const QString& font, const QString& folder)
{
    return QStringLiteral("%1 installed into %2.").arg(quoted(font), folder);
}

QString systemDownloadUnavailable(const QString& font)
{
    return QStringLiteral("System font download timed out or %1 is unavailable on this computer.")
        .arg(quoted(font));
}

} // namespace FontInstallMessages
