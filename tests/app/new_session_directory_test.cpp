/*
 * Runs directoryForNewSession over a table of settings and active directories. The active tab's
 * directory wins only in the active mode and when it is known; otherwise the startup directory is
 * used.
 */
#include "app/new_session_directory.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Sets just the two fields the cases vary; the others keep their defaults.
AppSettings settingsWith(const char* mode, const char* startupDirectory)
{
    AppSettings settings;
    settings.newSessionDirectoryMode = QString::fromUtf8(mode);
    settings.startupDirectory = QString::fromUtf8(startupDirectory);
    return settings;
}

TEST(NewSessionDirectoryTest, UsesTheActiveTabsDirectoryOnlyWhenAskedAndKnown)
{
    const QString home = QDir::homePath();
    // The two sources are treated differently: the active directory is passed through untouched,
    // even with spaces around it, while the startup directory is trimmed and expanded, so " ~/src
    // " becomes home + "/src".
    const struct {
        const char* name;
        AppSettings settings;
        std::optional<QString> activeDirectory;
        QString expected;
    } cases[] = {
        {"active mode, known directory", settingsWith(kUseActiveDirectoryMode, "~/src"), "/tmp",
            "/tmp"},
        {"active mode keeps the path as it is", settingsWith(kUseActiveDirectoryMode, "~/src"),
            " /tmp/a b ", " /tmp/a b "},
        {"active mode, no directory known", settingsWith(kUseActiveDirectoryMode, " ~/src "),
            std::nullopt, home + "/src"},
        {"default mode", settingsWith(kUseDefaultDirectoryMode, "~/src"), "/tmp", home + "/src"},
        {"unknown mode text", settingsWith("use active tab/window directory", "/var"), "/tmp",
            "/var"},
        {"empty start directory", settingsWith(kUseDefaultDirectoryMode, ""), std::nullopt, home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(directoryForNewSession(c.settings, c.activeDirectory), c.expected);
    }
}

} // namespace
