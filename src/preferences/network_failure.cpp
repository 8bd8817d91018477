/*
 * Turns Qt's network errors into short causes that can end an alert's sentence, preferring fixed
 * wording and falling back to Qt's own text.
 */
#include "preferences/network_failure.h"

QString tooManyRedirects(int allowed)
{
    return QStringLiteral("the download source redirected more than %1 times").arg(allowed);
}

NetworkFailure describeNetworkFailure(
    QNetworkReply::NetworkError error, bool certificateRejected, const QString& errorString)
{
    using E = QNetworkReply::NetworkError;
    // This comes before the switch because a rejected certificate also ends the request with a
    // general error code, which would hide the real cause.
    if (certificateRejected) {
        return {QStringLiteral("the server's certificate is not trusted")};
    }
    switch (error) {
    case E::ConnectionRefusedError:
        return {QStringLiteral("could not connect (connection refused)")};
    case E::HostNotFoundError: return {QStringLiteral("could not connect (host not found)")};
    case E::RemoteHostClosedError:
        return {QStringLiteral("the server closed the connection without an answer")};
    case E::TimeoutError:
    // Only these two codes set the time-out flag; the other results leave it false.
    case E::ProxyTimeoutError: return {QStringLiteral("timed out"), true};
    case E::SslHandshakeFailedError: return {QStringLiteral("no secure connection could be made")};
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError: return {QStringLiteral("the proxy refused the connection")};
    case E::ProxyNotFoundError: return {QStringLiteral("the proxy was not found")};
    case E::ProxyAuthenticationRequiredError:
        return {QStringLiteral("the proxy asks for authentication")};
    default: {
        // Qt's own words ("Proxy denied connection"), to follow a colon in a sentence.
        QString cause = errorString;
        // The check guards the access to the first character, which an empty string does not have.
        if (!cause.isEmpty())
            cause[0] = cause[0].toLower();
        // The loop removes a whole run of full stops, such as "...".
        while (cause.endsWith(u'.'))
            cause.chop(1);
        return {cause};
    }
    }
}
