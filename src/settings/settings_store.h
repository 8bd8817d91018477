#pragma once

#include "settings/app_settings.h"

#include <QSettings>
#include <QString>

#include <array>
#include <memory>

/// Owns the current AppSettings and keeps them in the user's settings file.
///
/// Construction loads the nine "terminal.*" keys, replaces absent or unusable values with the
/// defaults, moves the history file of earlier versions to the current default, and writes the
/// result back at once. Every assignment writes all nine keys and flushes them to disk. Keys
/// other than the nine are never touched. The store is used from the main thread only; only
/// the creation of shared() is safe from any thread.
class SettingsStore {
public:
    /// Default history files of earlier versions; a stored one is replaced by the current default.
    static const std::array<QString, 2> legacyHistoryDefaults;

    /// The application's one store, over the native settings file of organization and application
    /// "Quillnest" ($XDG_CONFIG_HOME/Quillnest/Quillnest.conf). Created, loaded and re-saved on
    /// first use, exactly once; it lives until the process ends.
    static SettingsStore& shared();

    /// A store over the INI file at `filePath` (created when missing). Tests and tools use this
    /// to stay away from the process-wide store.
    explicit SettingsStore(const QString& filePath);

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// A copy of the current record.
    AppSettings settings() const;
    /// Replaces the current record and writes all nine keys. Nobody is notified: whoever
    /// assigns is responsible for reapplying the settings to open terminals.
    void setSettings(const AppSettings& settings);

    /// The file the settings live in.
    QString fileName() const;

private:
    explicit SettingsStore(std::unique_ptr<QSettings> defaults);

    void save(const AppSettings& settings);

    std::unique_ptr<QSettings> settingsFile_;
    AppSettings settings_;
};
