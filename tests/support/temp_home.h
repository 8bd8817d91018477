#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

/// Points HOME and the XDG base directories at a fresh temporary directory for the lifetime of
/// the object and restores the previous values afterwards, so a test never touches the real
/// user's files. The Qt test main installs one for the whole process; a test that needs a clean
/// home of its own creates another.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    /// The temporary home directory.
    QString path() const;
    /// XDG_CONFIG_HOME inside the temporary home.
    QString configHome() const;
    /// XDG_DATA_HOME inside the temporary home.
    QString dataHome() const;

private:
    QTemporaryDir dir_;
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};
