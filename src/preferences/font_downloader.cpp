#include "preferences/font_downloader.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

FontDownloader::FontDownloader(std::chrono::milliseconds wait) : wait_(wait) {}

FontDownload FontDownloader::downloadFontData(const QUrl& url)
{
    std::unique_ptr<QNetworkReply> reply(network_.get(QNetworkRequest(url)));

    QProgressDialog progress(
        QStringLiteral("Downloading %1…").arg(url.fileName()), QStringLiteral("Cancel"), 0, 0);
    progress.setWindowTitle(QStringLiteral("Downloading Font"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);

    QEventLoop loop;
    std::optional<FontDownload::Outcome> ending;
    const auto end = [&](FontDownload::Outcome outcome) {
        if (!ending) {
            ending = outcome;
            loop.quit();
        }
    };
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(
        &deadline, &QTimer::timeout, &loop, [&] { end(FontDownload::Outcome::TimedOut); });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop,
        [&] { end(FontDownload::Outcome::Cancelled); });
    QObject::connect(
        reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if (received > kMaximumBytes || total > kMaximumBytes) {
                end(FontDownload::Outcome::TooLarge);
            } else if (total > 0) {
                progress.setMaximum(static_cast<int>(total));
                progress.setValue(static_cast<int>(received));
            }
        });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop,
        [&] { end(FontDownload::Outcome::Answered); });

    deadline.start(wait_);
    progress.show();
    loop.exec();

    FontDownload result;
    result.outcome = *ending;
    if (result.outcome != FontDownload::Outcome::Answered) {
        // A late answer is of no use; stop the transfer instead of letting it run on.
        reply->disconnect();
        reply->abort();
        return result;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.statusCode = status.toInt();
    }
    const QByteArray body = reply->readAll();
    if (body.size() > kMaximumBytes) {
        result.outcome = FontDownload::Outcome::TooLarge;
        return result;
    }
    if (!body.isEmpty()) {
        result.data = body;
    }
    return result;
}
