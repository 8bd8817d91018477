/*
 * Replaces a leading tilde: the path is split at its first slash into a user name and a rest, and
 * the home directory found is joined to that rest.
 */
#include "settings/path_expansion.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace {

std::optional<QString> homeDirectoryOfUser(const QString& userName)
{
    const QByteArray name = userName.toLocal8Bit();
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no fixed limit; 16384 is then the starting size.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwnam_r rather than getpwnam: the result must not be overwritten by another thread.
    while (getpwnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    // pw_dir points into buffer, so the text is copied out before buffer goes.
    return QString::fromLocal8Bit(found->pw_dir);
}

} // namespace

QString expandTildePath(const QString& path)
{
    if (!path.startsWith(u'~')) {
        return path;
    }
    const qsizetype slash = path.indexOf(u'/');
    // For "~ann/x" the slash is at 4, so mid(1, 3) gives "ann"; a length of -1 takes everything to
    // the end.
    const QString userName = path.mid(1, slash < 0 ? -1 : slash - 1);
    const QString rest = slash < 0 ? QString() : path.mid(slash);
    const std::optional<QString> home =
        userName.isEmpty() ? QDir::homePath() : homeDirectoryOfUser(userName);
    if (!home) {
        return path;
    }
    if (rest.isEmpty() || rest == u"/") {
        return *home;
    }
    // The root user's home is "/": "~/x" is then "/x", not "//x".
    return home->endsWith(u'/') ? home->chopped(1) + rest : *home + rest;
}
