/*
 * Redirects the process's home and XDG variables into a temporary directory and puts the old
 * values back on destruction. The constructor saves first and overwrites afterwards. Because the
 * environment is shared by the whole process, nested objects must be destroyed in reverse order of
 * creation.
 */
#include "temp_home.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <stdexcept>

namespace {

const char* const kVariables[] = {
    "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};

} // namespace

TempHome::TempHome()
{
    // Throwing here leaves the environment untouched, as nothing has been changed yet.
    if (!dir_.isValid()) {
        throw std::runtime_error("cannot create a temporary home directory");
    }
    for (const char* name : kVariables) {
        const char* value = std::getenv(name);
        // An unset variable is stored as nullopt, so the destructor unsets it again instead of
        // leaving it set but empty.
        saved_[name] = value ? std::optional<QByteArray>(value) : std::nullopt;
    }
    const QString home = dir_.path();
    QDir(home).mkpath(".config");
    QDir(home).mkpath(".local/share");
    QDir(home).mkpath(".cache");
    QDir(home).mkpath(".local/state");
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
    qputenv("XDG_STATE_HOME", (home + "/.local/state").toLocal8Bit());
}

TempHome::~TempHome()
{
    for (const auto& [name, value] : saved_) {
        if (value) {
            qputenv(name.constData(), *value);
        } else {
            qunsetenv(name.constData());
        }
    }
}

QString TempHome::path() const { return dir_.path(); }

QString TempHome::configHome() const { return dir_.path() + "/.config"; }

QString TempHome::dataHome() const { return dir_.path() + "/.local/share"; }
