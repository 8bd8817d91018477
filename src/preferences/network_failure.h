#pragma once

#include <QNetworkReply>
#include <QString>

/// Why a download got no answer, in the words of the font installers' alerts.
struct NetworkFailure {
    /// The cause, to follow "Could not download …: ".
    QString text;
    /// The network itself timed out: reported like the download's own time-out.
    bool timedOut = false;
};

/// The causes of a redirect the downloader refuses.
inline const QString kRedirectNotHttps =
    QStringLiteral("the download source redirected to a location that is not HTTPS");
QString tooManyRedirects(int allowed);

/// Names the real cause of `error`; `certificateRejected` says whether the secure channel
/// reported certificate errors, and `errorString` is Qt's text, used when no better words exist
/// (a proxy that denies the tunnel, for one).
NetworkFailure describeNetworkFailure(
    QNetworkReply::NetworkError error, bool certificateRejected, const QString& errorString);
