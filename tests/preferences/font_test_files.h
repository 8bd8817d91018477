#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// Real font files from Debian's font packages, served by the tests' HTTP server.
inline const QString kHackRegularPath =
    QStringLiteral("/usr/share/fonts/truetype/hack/Hack-Regular.ttf");
/// A font of another family: registered under the name "Hack" it never makes "Hack" available.
inline const QString kDejaVuSansMonoPath =
    QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");

inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
