/*
 * Fetches one file by HTTP GET behind a modal progress dialog and reports how it ended.
 * downloadFontData owns the dialog and the deadline and loops over the redirects, while fetch
 * makes a single request and waits in a nested event loop until the first ending event. Dialog and
 * deadline are shared by all requests of the chain, so a redirect neither opens a new dialog nor
 * gains more time.
 */
#include "preferences/font_downloader.h"

#include "preferences/network_failure.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

namespace {

FontDownload failedDownload(const QString& failure)
{
    FontDownload download;
    download.outcome = FontDownload::Outcome::Failed;
    download.failure = failure;
    return download;
}

// Other 3xx codes, such as 304, are not followed and go back to the caller as an answer with that
// status.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

FontDownloader::FontDownloader(std::chrono::milliseconds wait) : wait_(wait) {}

FontDownload FontDownloader::downloadFontData(const QUrl& url)
{
    // The range 0 to 0 shows a busy indicator until fetch learns the total size.
    QProgressDialog progress(
        QStringLiteral("Downloading %1…").arg(url.fileName()), QStringLiteral("Cancel"), 0, 0);
    progress.setWindowTitle(QStringLiteral("Downloading Font"));
    progress.setWindowModality(Qt::ApplicationModal);
    // Otherwise the dialog would reset and hide itself on reaching its maximum, though the request
    // may not have finished.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.show();

    // Redirects are followed here rather than by Qt, so each target is checked: a font may move
    // to another host, but never off HTTPS. The time allowed covers the whole chain.
    const QDeadlineTimer deadline(wait_);
    QUrl location = url;
    for (int redirects = 0;; ++redirects) {
        Fetched fetched = fetch(location, progress, deadline);
        if (!fetched.redirectTarget) {
            return fetched.download;
        }
        // The count is of redirects already followed: with a limit of 5, up to six requests are
        // made and a redirect from the sixth fails.
        if (redirects == kMaximumRedirects) {
            return failedDownload(tooManyRedirects(kMaximumRedirects));
        }
        // A target may be relative, such as "/a/b.ttf"; it takes scheme and host from the current
        // location, so the scheme is tested only after resolving.
        location = location.resolved(*fetched.redirectTarget);
        if (location.scheme() != QLatin1String("https")) {
            return failedDownload(kRedirectNotHttps);
        }
    }
}

FontDownloader::Fetched FontDownloader::fetch(
    const QUrl& url, QProgressDialog& progress, const QDeadlineTimer& deadline)
{
    QNetworkRequest request(url);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Declared before the loop and so destroyed after it. The connections below use the loop as
    // context and are gone by then.
    std::unique_ptr<QNetworkReply> reply(network_.get(request));

    QEventLoop loop;
    std::optional<FontDownload::Outcome> ending;
    // The first event decides the outcome; later ones, such as a finish right after a timeout,
    // change nothing.
    const auto end = [&](FontDownload::Outcome outcome) {
        if (!ending) {
            ending = outcome;
            loop.quit();
        }
    };
    bool certificateRejected = false;
    QTimer timeOut;
    timeOut.setSingleShot(true);
    QObject::connect(
        &timeOut, &QTimer::timeout, &loop, [&] { end(FontDownload::Outcome::TimedOut); });
    // The dialog outlives this call. With the loop as context the connection ends with it, so a
    // later Cancel cannot reach these locals.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop,
        [&] { end(FontDownload::Outcome::Cancelled); });
    // Only notes the rejection for the failure text; the errors are not ignored, so the request
    // still fails.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, &loop,
        [&](const QList<QSslError>&) { certificateRejected = true; });
    QObject::connect(
        reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            // The total is -1 while unknown, so the received bytes are tested too. Staying within
            // 64 MiB also lets both numbers fit an int below.
            if (received > kMaximumBytes || total > kMaximumBytes) {
                end(FontDownload::Outcome::TooLarge);
            } else if (total > 0) {
                progress.setMaximum(static_cast<int>(total));
                progress.setValue(static_cast<int>(received));
            }
        });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop,
        [&] { end(FontDownload::Outcome::Answered); });

    // Uses what is left of the shared time: if 20 of 60 seconds went on a redirect, the next
    // request gets 40.
    timeOut.start(std::chrono::milliseconds(deadline.remainingTime()));
    loop.exec();

    Fetched fetched;
    FontDownload& result = fetched.download;
    // The loop also ends early when the whole application is asked to quit meanwhile; the
    // download is then abandoned like a cancelled one.
    result.outcome = ending.value_or(FontDownload::Outcome::Cancelled);
    if (result.outcome != FontDownload::Outcome::Answered) {
        // A late answer is of no use; stop the transfer instead of letting it run on.
        reply->disconnect();
        // Aborting emits finished at once, which is why the signals are disconnected first.
        reply->abort();
        return fetched;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        result.statusCode = status.toInt();
    }
    // Qt reports a 404 as an error as well, so a status takes precedence and lets the caller name
    // it.
    if (!result.statusCode && reply->error() != QNetworkReply::NoError) {
        const NetworkFailure cause =
            describeNetworkFailure(reply->error(), certificateRejected, reply->errorString());
        result.outcome =
            cause.timedOut ? FontDownload::Outcome::TimedOut : FontDownload::Outcome::Failed;
        result.failure = cause.text;
        return fetched;
    }
    const QVariant target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (result.statusCode && isRedirect(*result.statusCode) && target.isValid()) {
        fetched.redirectTarget = target.toUrl();
        return fetched;
    }
    const QByteArray body = reply->readAll();
    // Holds the limit even when no progress report showed it being passed.
    if (body.size() > kMaximumBytes) {
        result.outcome = FontDownload::Outcome::TooLarge;
        return fetched;
    }
    // An empty body leaves data unset, so callers need to test only for its presence.
    if (!body.isEmpty()) {
        result.data = body;
    }
    return fetched;
}
