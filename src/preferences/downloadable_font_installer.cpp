/*
 * Downloads a font's files one after another, checks each in memory, writes it into the user's
 * font folder and registers it with the running process. installDownloadableFont drives the
 * sequence and turns the first step that fails into a result with its message. The order matters:
 * nothing is written before the data has loaded as a font, and nothing is registered before the
 * file is complete. Whether the installation succeeded is decided at the end, by looking the
 * family name up in the font database.
 */
#include "preferences/downloadable_font_installer.h"

#include "preferences/font_availability.h"
#include "preferences/font_download_table.h"
#include "preferences/font_folder.h"
#include "preferences/font_install_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace Msg = FontInstallMessages;

DownloadableFontInstaller::DownloadableFontInstaller(QString base, std::chrono::milliseconds wait)
    : base_(std::move(base)), downloader_(wait)
{}

QMap<QString, QStringList> DownloadableFontInstaller::downloadableFontURLs() const
{
    // The leading :: selects the free function; the bare name would find this member, which takes
    // no argument.
    return ::downloadableFontURLs(base_);
}

QString DownloadableFontInstaller::fontFileName(const QString& font, int index, const QUrl& url)
{
    // Only the text after the last dot counts, in lower case. For "Hack" at index 0, a URL ending
    // in Hack-Regular.TTF gives "Hack-0.ttf", and one ending in .php gives the same name.
    const QString extension = QFileInfo(url.fileName()).suffix().toLower();
    const bool isFontExtension = extension == "ttf" || extension == "otf" || extension == "ttc";
    return QStringLiteral("%1-%2.%3").arg(font).arg(index).arg(isFontExtension ? extension : "ttf");
}

namespace {

/// Writes `data` so that the file is either complete or absent. An existing file is removed
/// first; the returned text is the error, empty on success.
QString writeFontFile(const QString& path, const QByteArray& data)
{
    QFile existing(path);
    if (QFileInfo(path).exists() && !existing.remove()) {
        return existing.errorString();
    }
    QSaveFile file(path);
    // The conditions run in order and stop at the first failure. After a short write commit() is
    // not reached, so QSaveFile drops its temporary file and nothing appears at path.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        return file.errorString();
    }
    return QString();
}

/// Whether the font system loads `data` as a font. Checked before anything reaches the font
/// folder, where a file that is not a font would only sit as junk.
bool isLoadableFont(const QByteArray& data)
{
    // This registration is only a probe and is undone at once; the one that lasts is made later
    // from the file on disk.
    const int probe = QFontDatabase::addApplicationFontFromData(data);
    if (probe == -1) {
        return false;
    }
    QFontDatabase::removeApplicationFont(probe);
    return true;
}

} // namespace

FontInstallResult DownloadableFontInstaller::installDownloadableFont(
    const QString& font, const QStringList& urls)
{
    if (urls.isEmpty()) {
        return FontInstallResult::failed(Msg::noDownloadSource(font));
    }
    const QString folder = userFontFolder();
    const QString shownFolder = abbreviatedPath(folder);
    std::error_code folderError;
    // A folder that already exists is not an error here, and other problems land in folderError
    // instead of being thrown as a filesystem_error.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), folderError);
    if (folderError) {
        return FontInstallResult::failed(
            Msg::unableToAccessFolder(shownFolder, QString::fromStdString(folderError.message())));
    }

    for (int index = 0; index < urls.size(); ++index) {
        // Strict mode refuses malformed text, but a relative URL such as "fonts/a.ttf" can still
        // be valid, hence the second test.
        const QUrl url(urls[index], QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) {
            return FontInstallResult::failed(Msg::invalidDownloadURL(font));
        }
        // Returns only when this download has ended, so the files are fetched strictly one at a
        // time.
        const FontDownload download = downloader_.downloadFontData(url);
        switch (download.outcome) {
        case FontDownload::Outcome::TimedOut:
            return FontInstallResult::failed(
                Msg::downloadTimedOut(font, QString::fromUtf8(url.toEncoded())));
        case FontDownload::Outcome::Cancelled: return FontInstallResult::cancelledByUser();
        case FontDownload::Outcome::TooLarge:
            return FontInstallResult::failed(Msg::downloadTooLarge(font));
        case FontDownload::Outcome::Failed:
            return FontInstallResult::failed(Msg::downloadFailed(font, download.failure));
        case FontDownload::Outcome::Answered: break;
        }
        // A missing status passes on to the data check. A 3xx answer that was not followed as a
        // redirect, such as 304, is reported here.
        if (download.statusCode && (*download.statusCode < 200 || *download.statusCode > 299)) {
            return FontInstallResult::failed(Msg::httpStatus(*download.statusCode, font));
        }
        if (!download.data) {
            return FontInstallResult::failed(Msg::noData(font));
        }
        if (!isLoadableFont(*download.data)) {
            return FontInstallResult::failed(Msg::failedToRegister(font, Msg::kNotAFontError));
        }
        // The index keeps the files of one font apart, and a repeated installation replaces the
        // file of the same index.
        const QString destination = folder + '/' + fontFileName(font, index, url);
        const QString writeError = writeFontFile(destination, *download.data);
        if (!writeError.isEmpty()) {
            return FontInstallResult::failed(Msg::failedToInstall(font, shownFolder, writeError));
        }
        if (QFontDatabase::addApplicationFont(destination) == -1) {
            // Loaded from memory a moment ago; a file that still will not load is removed.
            QFile::remove(destination);
            return FontInstallResult::failed(Msg::failedToRegister(font, Msg::kNotAFontError));
        }
    }

    // Files that load may still carry another family name than font, so only this exact lookup
    // counts as success.
    if (isFontInstalled(font)) {
        return FontInstallResult::installed(Msg::installedInto(font, shownFolder));
    }
    return FontInstallResult::failed(Msg::notActiveYet(font, shownFolder));
}
