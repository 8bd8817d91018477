#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <optional>

/// How one download ended. `Answered` carries what the server sent: the body (absent when the
/// request failed without one) and the HTTP status (absent when there was no HTTP response).
struct FontDownload {
    enum class Outcome { Answered, TimedOut, Cancelled, TooLarge };

    Outcome outcome = Outcome::Answered;
    std::optional<QByteArray> data;
    std::optional<int> statusCode;
};

/// Fetches one font file with an HTTP GET. While it waits, a modal progress dialog with a
/// Cancel button is shown and the event loop keeps running, so every terminal stays alive and
/// the rest of the user interface cannot start a second installation.
class FontDownloader {
public:
    /// A font file larger than this is refused; no font comes near it.
    static constexpr qint64 kMaximumBytes = 64LL * 1024 * 1024;

    explicit FontDownloader(std::chrono::milliseconds wait);

    FontDownload downloadFontData(const QUrl& url);

private:
    std::chrono::milliseconds wait_;
    QNetworkAccessManager network_;
};
