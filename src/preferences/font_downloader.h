#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

class QDeadlineTimer;
class QProgressDialog;

/// How one download ended. `Answered` carries what the server sent: the body (absent when the
/// server sent none) and the HTTP status. `Failed` means no usable answer arrived: the connection,
/// the proxy, the secure channel or a redirect failed, as `failure` says in words.
struct FontDownload {
    enum class Outcome { Answered, TimedOut, Cancelled, TooLarge, Failed };

    Outcome outcome = Outcome::Answered;
    std::optional<QByteArray> data;
    std::optional<int> statusCode;
    /// For `Failed`: the cause as a user reads it, such as "could not connect (connection refused)".
    QString failure;
};

/// Fetches one font file with an HTTP GET. While it waits, a modal progress dialog with a
/// Cancel button is shown and the event loop keeps running, so every terminal stays alive and
/// the rest of the user interface cannot start a second installation. Redirects are followed
/// only to HTTPS locations, at most kMaximumRedirects of them.
class FontDownloader {
public:
    /// A font file larger than this is refused; no font comes near it.
    static constexpr qint64 kMaximumBytes = 64LL * 1024 * 1024;
    static constexpr int kMaximumRedirects = 5;

    explicit FontDownloader(std::chrono::milliseconds wait);

    FontDownload downloadFontData(const QUrl& url);

private:
    /// One request: its result, or where the server redirected it.
    struct Fetched {
        FontDownload download;
        std::optional<QUrl> redirectTarget;
    };
    Fetched fetch(const QUrl& url, QProgressDialog& progress, const QDeadlineTimer& deadline);

    std::chrono::milliseconds wait_;
    QNetworkAccessManager network_;
};
