#include "settings/settings_store.h"

#include "settings/setting_limits.h"
#include "settings/settings_value_reading.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>

#include <algorithm>

namespace {

// The nine keys, in the order in which they are read and written.
const QString kThemeKey = QStringLiteral("terminal.theme");
const QString kFontNameKey = QStringLiteral("terminal.fontName");
const QString kFontSizeKey = QStringLiteral("terminal.fontSize");
const QString kScrollbackKey = QStringLiteral("terminal.scrollback");
const QString kStartupDirectoryKey = QStringLiteral("terminal.startupDirectory");
const QString kNewSessionDirectoryModeKey = QStringLiteral("terminal.newSessionDirectoryMode");
const QString kPersistentHistoryKey = QStringLiteral("terminal.persistentHistory");
const QString kHistoryFileKey = QStringLiteral("terminal.historyFile");
const QString kHistorySizeKey = QStringLiteral("terminal.historySize");

bool isLegacyHistoryDefault(const QString& path)
{
    const auto& legacy = SettingsStore::legacyHistoryDefaults;
    return std::find(legacy.begin(), legacy.end(), path) != legacy.end();
}

/// Reads the record, repairing every absent or unusable value with the default. Numbers are
/// read first and repaired afterwards: an absent number reads as 0, and 0 is not > 0; a positive
/// number outside the range the preferences offer is clamped into it.
AppSettings loadSettings(const QSettings& defaults)
{
    const AppSettings fallback;
    AppSettings loaded;
    loaded.theme = readSettingString(defaults.value(kThemeKey)).value_or(fallback.theme);
    loaded.fontName = readSettingString(defaults.value(kFontNameKey)).value_or(fallback.fontName);
    const double rawFontSize = readSettingDouble(defaults.value(kFontSizeKey)).value_or(0.0);
    const std::int64_t rawScrollback =
        readSettingInteger(defaults.value(kScrollbackKey)).value_or(0);
    loaded.startupDirectory =
        readSettingString(defaults.value(kStartupDirectoryKey)).value_or(fallback.startupDirectory);
    loaded.newSessionDirectoryMode = readSettingString(defaults.value(kNewSessionDirectoryModeKey))
                                         .value_or(fallback.newSessionDirectoryMode);
    // A value that is present but not a boolean counts as absent, so history stays on.
    loaded.persistentHistory =
        readSettingBool(defaults.value(kPersistentHistoryKey)).value_or(fallback.persistentHistory);
    const std::optional<QString> historyFile = readSettingString(defaults.value(kHistoryFileKey));
    loaded.historyFile =
        historyFile && !isLegacyHistoryDefault(*historyFile) ? *historyFile : fallback.historyFile;
    const std::int64_t rawHistorySize =
        readSettingInteger(defaults.value(kHistorySizeKey)).value_or(0);

    loaded.fontSize = rawFontSize > 0 ? std::clamp(rawFontSize, kSmallestFontSize, kLargestFontSize)
                                      : fallback.fontSize;
    loaded.scrollback = rawScrollback > 0
        ? std::clamp(rawScrollback, kFewestLines, kMostScrollbackLines)
        : fallback.scrollback;
    loaded.historySize = rawHistorySize > 0
        ? std::clamp(rawHistorySize, kFewestLines, kMostHistoryEntries)
        : fallback.historySize;
    return loaded;
}

/// A settings file that does not parse would be rewritten with only what could be read from it;
/// keep the original beside it so the user can recover whatever else it held.
void keepCopyOfMalformedFile(const QSettings& defaults)
{
    if (defaults.status() != QSettings::FormatError) {
        return;
    }
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString copyName = defaults.fileName() + QStringLiteral(".malformed-") + stamp;
    QFile original(defaults.fileName());
    if (!original.copy(copyName)) {
        qWarning().noquote() << QStringLiteral(
            "Quillnest: the settings file %1 is malformed and will be rewritten, but no copy of it "
            "could be kept as %2: %3")
                                    .arg(defaults.fileName(), copyName, original.errorString());
    }
}

} // namespace

const std::array<QString, 2> SettingsStore::legacyHistoryDefaults = {
    QStringLiteral("~/.harrowmere_history"),
    QStringLiteral("~/.ostrevin"),
};

SettingsStore& SettingsStore::shared()
{
    // A function-local static is initialised exactly once, even when first reached from two
    // threads at the same time.
    static SettingsStore store([] {
        auto defaults = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
            QStringLiteral("Quillnest"), QStringLiteral("Quillnest"));
        // QSettings posts itself deferred-write events; they belong on the main thread, where the
        // store is used, even when another thread happened to create it.
        if (QCoreApplication::instance() != nullptr) {
            defaults->moveToThread(QCoreApplication::instance()->thread());
        }
        return defaults;
    }());
    return store;
}

SettingsStore::SettingsStore(const QString& filePath)
    : SettingsStore(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> defaults)
    : settingsFile_(std::move(defaults)), settings_(loadSettings(*settingsFile_))
{
    keepCopyOfMalformedFile(*settingsFile_);
    save(settings_);
}

AppSettings SettingsStore::settings() const { return settings_; }

void SettingsStore::setSettings(const AppSettings& settings)
{
    settings_ = settings;
    save(settings_);
}

QString SettingsStore::fileName() const { return settingsFile_->fileName(); }

void SettingsStore::save(const AppSettings& settings)
{
    settingsFile_->setValue(kThemeKey, settings.theme);
    settingsFile_->setValue(kFontNameKey, settings.fontName);
    settingsFile_->setValue(kFontSizeKey, settings.fontSize);
    settingsFile_->setValue(kScrollbackKey, static_cast<qlonglong>(settings.scrollback));
    settingsFile_->setValue(kStartupDirectoryKey, settings.startupDirectory);
    settingsFile_->setValue(kNewSessionDirectoryModeKey, settings.newSessionDirectoryMode);
    settingsFile_->setValue(kPersistentHistoryKey, settings.persistentHistory);
    settingsFile_->setValue(kHistoryFileKey, settings.historyFile);
    settingsFile_->setValue(kHistorySizeKey, static_cast<qlonglong>(settings.historySize));
    // Flushed at once, so a crash right after a change loses nothing.
    settingsFile_->sync();
    // QSettings keeps its first error: after a malformed file was read (FormatError) a failed
    // rewrite does not show here, but then the original is still on disk as it was.
    if (settingsFile_->status() == QSettings::AccessError) {
        qWarning().noquote() << QStringLiteral(
            "Quillnest: the settings could not be saved to %1; changes last "
            "only until the application quits")
                                    .arg(settingsFile_->fileName());
    }
}
