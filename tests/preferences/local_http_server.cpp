/*
 * A small scripted HTTP or HTTPS server on the loopback address. Tests fill a table of answers by
 * path; accept gives each connection a buffer, waits for the end of the request headers, then
 * looks up the path and writes the answer, streaming large bodies in chunks. It all runs on
 * signals in the test's own thread, so answers go out only while an event loop is running, such as
 * the one inside a download.
 */
#include "local_http_server.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Serves both as the size of one write and as the backlog above which no more is queued, so a body
// over 64 MiB does not have to sit in memory.
constexpr qint64 kChunkBytes = 1 << 20;

QByteArray statusLine(int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + (status < 400 ? " OK" : " Error") + "\r\n";
}

/// Streams `total` bytes of filler, a chunk at a time as the socket drains, until the client
/// goes away.
void streamGeneratedBody(QTcpSocket* socket, qint64 total)
{
    // Shared because the handler is copied into the connection and outlives this function; both
    // copies must count the same bytes.
    auto sent = std::make_shared<qint64>(0);
    auto topUp = [socket, total, sent] {
        while (*sent < total && socket->bytesToWrite() < kChunkBytes) {
            const qint64 size = std::min(kChunkBytes, total - *sent);
            socket->write(QByteArray(size, 'x'));
            *sent += size;
        }
        // Closing waits for the socket's buffer to drain. For a body without a length, the close
        // is what marks its end.
        if (*sent >= total && socket->bytesToWrite() == 0) {
            socket->disconnectFromHost();
        }
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    // The first call has to be made by hand: bytesWritten is not emitted until something has been
    // written.
    topUp();
}

} // namespace

QByteArray tlsFile(const char* name)
{
    QFile file(QStringLiteral(TLS_FIXTURE_DIR "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(std::string("cannot read ") + name);
    }
    return file.readAll();
}

LocalHttpServer::LocalHttpServer(Scheme scheme) : scheme_(scheme)
{
    if (scheme == Scheme::Https) {
        auto secure = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate());
        configuration.setPrivateKey(QSslKey(tlsFile("localhost.key"), QSsl::Rsa));
        secure->setSslConfiguration(configuration);
        server_ = std::move(secure);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    // Port 0 lets the system pick a free port, so several servers can run side by side; baseUrl
    // reports the one chosen.
    if (!server_->listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &LocalHttpServer::accept);
}

QSslCertificate LocalHttpServer::certificate() { return QSslCertificate(tlsFile("localhost.crt")); }

void LocalHttpServer::route(const QString& path, Response response)
{
    // A second answer for the same path replaces the first, which lets a test loop over cases on
    // one path.
    routes_.insert(path, std::move(response));
}

QString LocalHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(scheme_ == Scheme::Https ? "https" : "http")
        .arg(server_->serverPort());
}

QString LocalHttpServer::refusingBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    // The port was just free and nothing listens on it after the close, so a connection to it is
    // refused.
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

void LocalHttpServer::accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            // Headers may arrive in several pieces; the buffer keeps them until the blank line
            // that ends them.
            if (!request->contains("\r\n\r\n")) {
                return;
            }
            ++requestCount_;
            // The second word of the request line: "GET /font.ttf HTTP/1.1" gives "/font.ttf".
            const QByteArray path = request->split(' ').value(1);
            // Emptied so that a further request on the same connection starts afresh.
            request->clear();
            const Response response =
                routes_.value(QString::fromUtf8(path), Response{404, "not found"});
            if (response.silent) {
                return;
            }
            const qint64 length =
                response.generatedBytes > 0 ? response.generatedBytes : response.body.size();
            QByteArray head =
                statusLine(response.status) + "Content-Type: application/octet-stream\r\n";
            if (!response.location.isEmpty()) {
                head += "Location: " + response.location + "\r\n";
            }
            // Without a length the client can find the end of the body only by the connection
            // closing, so this header goes with the disconnect after the body.
            head += response.announceLength
                ? "Content-Length: " + QByteArray::number(length) + "\r\n"
                : QByteArray("Connection: close\r\n");
            socket->write(head + "\r\n");
            if (response.generatedBytes > 0) {
                streamGeneratedBody(socket, response.generatedBytes);
            } else {
                socket->write(response.body);
                if (!response.announceLength) {
                    socket->disconnectFromHost();
                }
            }
        });
    }
}
