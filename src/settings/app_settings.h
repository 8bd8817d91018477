#pragma once

#include <QString>

#include <cstdint>

/// The values of "newSessionDirectoryMode" that mean something; any other text is kept in the
/// record and behaves like the default-directory mode.
inline constexpr char kUseDefaultDirectoryMode[] = "Use Default Directory";
inline constexpr char kUseActiveDirectoryMode[] = "Use Active Tab/Window Directory";

/// Every user setting of the application, as one plain value. A default-constructed record
/// holds the defaults that a first launch writes.
struct AppSettings {
    /// A theme name; a name that matches no theme is kept as it is (see resolveTerminalTheme).
    QString theme = QStringLiteral("Green on Black");
    QString fontName = QStringLiteral("Menlo");
    /// Points; within the limits of setting_limits.h once loaded.
    double fontSize = 14.0;
    /// Lines; within the limits of setting_limits.h once loaded.
    std::int64_t scrollback = 5000;
    /// As the user typed it ("~", relative, empty or padded are all allowed); expanded on use.
    QString startupDirectory = QStringLiteral("~/");
    QString newSessionDirectoryMode = QString::fromLatin1(kUseDefaultDirectoryMode);
    bool persistentHistory = true;
    /// May begin with "~"; expanded when a shell starts.
    QString historyFile = QStringLiteral("~/.quillnest");
    /// Entries; within the limits of setting_limits.h once loaded.
    std::int64_t historySize = 10000;

    bool operator==(const AppSettings&) const = default;
};
