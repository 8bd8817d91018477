/*
 * Checks how a tab's title, working directory and window title follow from reported directories,
 * program titles, pinned titles and the terminal size. A TabTitleState carries these from call to
 * call, so the order of calls decides the result; stateIn gives tests a known starting directory
 * against which an unchanged value can be told from a new one. The last tests cover the plain text
 * rules for the path bar and the last path component.
 */
#include "session/directory_title_rules.h"
#include "session/tab_title_state.h"

#include "qt_printers.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kPrevious = QStringLiteral("/srv/previous");

TabTitleState stateIn(const QString& directory)
{
    TabTitleState state;
    state.updateFromPathLikeValue(directory);
    return state;
}

// A directory value from the shell's start, the poll or OSC 7: what becomes the working
// directory (and so the path bar) and what becomes the title.
TEST(TabTitleStateTest, PathLikeValuesSetTheDirectoryOnlyWhenAbsoluteAndAlwaysTheTitle)
{
    const QString home = QDir::homePath();
    struct Case {
        const char* value;
        QString directory; // the working directory afterwards
        bool absolute; // whether the path bar takes the value
        QString title;
    };
    // A plain path keeps its trailing slash in the directory, while a file URL loses it (unless it
    // is the root), along with its host and percent escapes. A web address, a relative path or an
    // unknown user's home leaves the directory alone and still supplies a title; blank input
    // clears the title.
    const Case cases[] = {
        {"/Users/ann/src", "/Users/ann/src", true, "src"},
        {"~/src", home + "/src", true, "src"},
        {"~", home, true, QDir(home).dirName()},
        {"/", "/", true, "/"},
        {"/Users/ann/src/", "/Users/ann/src/", true, "src"},
        {"build/out", kPrevious, false, "out"},
        {"file:///Users/ann/My%20Files/", "/Users/ann/My Files", true, "My Files"},
        {"file://host.example/var/log", "/var/log", true, "log"},
        {"file:///", "/", true, "/"},
        {"https://example.com/a/b", kPrevious, false, "b"},
        {"~no-such-user-here/a", kPrevious, false, "a"},
        {"  ", kPrevious, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TabTitleState state = stateIn(kPrevious);
        const std::optional<QString> shown =
            state.updateFromPathLikeValue(QString::fromUtf8(c.value));
        EXPECT_EQ(state.currentWorkingDirectoryPath(), c.directory);
        EXPECT_EQ(shown.has_value(), c.absolute);
        if (shown) {
            EXPECT_EQ(*shown, c.directory);
        }
        EXPECT_EQ(state.currentDirectoryTitle(), c.title);
    }
}

TEST(TabTitleStateTest, ProgramTitlesBecomeTheFolderWhenTheyEndInAPath)
{
    struct Case {
        const char* title;
        const char* expected;
    };
    // Text after a colon counts only if it looks like a path: ~/projects/app gives app, but the b
    // in "a: b" leaves the title whole. In "~/x: y" the title itself starts as a path, so what
    // follows its last slash is kept, colon included.
    const Case cases[] = {
        {"ann on mac: ~/projects/app", "app"},
        {"ann@host: /var/log/", "log"},
        {"vim notes.txt", "vim notes.txt"},
        {"a: b", "a: b"},
        {"~/x: y", "x: y"},
        {"/etc", "etc"},
        {"/", "/"},
        {"  padded  ", "padded"},
        {"   ", "previous"}, // blank: unchanged
        {"", "previous"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TabTitleState state = stateIn(kPrevious);
        state.applyProgramTitle(QString::fromUtf8(c.title));
        EXPECT_EQ(state.currentDirectoryTitle(), QString::fromUtf8(c.expected));
        // A program title that names a folder changes the title alone, not the working directory.
        EXPECT_EQ(state.currentWorkingDirectoryPath(), kPrevious);
    }
}

// Programs and OSC 7 paths can carry any character; only text reaches the title and path bar.
TEST(TabTitleStateTest, ControlAndDirectionCharactersNeverReachTheTitleOrPathBar)
{
    struct Case {
        QString raw;
        QString shown;
    };
    // Only the control character itself is removed, so the printable rest of an escape sequence,
    // [31m, remains. The first literal is split in two because \x takes as many hexadecimal digits
    // as follow, and the b would become part of \x01.
    const Case cases[] = {
        {QStringLiteral("a\x01"
                        "b\x1b[31mc\x7f"),
            QStringLiteral("ab[31mc")},
        {QString::fromUtf16(u"x\u0085y\u009bz"), QStringLiteral("xyz")},
        {QString::fromUtf16(u"one\u2028two\u2029three"), QStringLiteral("onetwothree")},
        {QString::fromUtf16(u"\u202Eevil\u202A\u202B\u202C\u202D"), QStringLiteral("evil")},
        {QString::fromUtf16(u"\u2066i\u2067s\u2068o\u2069"), QStringLiteral("iso")},
        {QString::fromUtf16(u"caf\u00e9 \U0001F600"), QString::fromUtf16(u"caf\u00e9 \U0001F600")},
        {QStringLiteral("\x1b\x07"), QStringLiteral("previous")}, // nothing left: unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        TabTitleState titled = stateIn(kPrevious);
        titled.applyProgramTitle(c.raw);
        EXPECT_EQ(titled.currentDirectoryTitle(), c.shown);
    }

    // NUL and line breaks through percent escapes of an OSC 7 URL.
    TabTitleState state = stateIn(kPrevious);
    // The escapes are decoded before the cleaning: %00, %0A and %E2%80%AE (U+202E) turn into
    // characters that are then dropped, which leaves abc. Cleaning first would let them through.
    const std::optional<QString> shown =
        state.updateFromPathLikeValue(QStringLiteral("file:///tmp/a%00b%0A%E2%80%AEc"));
    EXPECT_EQ(shown, QStringLiteral("/tmp/abc"));
    EXPECT_EQ(state.currentDirectoryTitle(), QStringLiteral("abc"));
}

TEST(TabTitleStateTest, LongTitlesAreCutWithoutSplittingACharacter)
{
    TabTitleState state = stateIn(kPrevious);
    state.applyProgramTitle(QString(60 * 1024, u'x'));
    EXPECT_EQ(state.currentDirectoryTitle(), QString(kMaximumTitleLength, u'x'));

    const QString emoji = QString::fromUtf16(u"\U0001F600");
    // An emoji takes two UTF-16 units, so this text passes the limit in the middle of the first
    // pair. Cutting at the limit would keep half a character; the title ends one unit short
    // instead.
    state.applyProgramTitle(QString(kMaximumTitleLength - 1, u'x') + emoji + emoji);
    EXPECT_EQ(state.currentDirectoryTitle(), QString(kMaximumTitleLength - 1, u'x'));

    state.updateFromPathLikeValue(QStringLiteral("/tmp/") + QString(5000, u'd'));
    EXPECT_EQ(state.currentDirectoryTitle().size(), kMaximumTitleLength);
}

TEST(TabTitleStateTest, APinnedTitleOutlastsDirectoriesUntilAProgramSetsOne)
{
    TabTitleState state = stateIn(kPrevious);
    state.setTerminalSize(80, 24);
    state.pinTitle(QStringLiteral("   "));
    EXPECT_EQ(state.windowTitle(), "previous (80x24)");

    // A pinned title is trimmed and stripped of control characters, but unlike a program title it
    // is not shortened to the folder after the colon.
    state.pinTitle(QStringLiteral(" Build log: ~/src \x1b[31m"));
    EXPECT_EQ(state.windowTitle(), "Build log: ~/src [31m (80x24)");
    // The poll and OSC 7 still track the directory, but the title stays.
    EXPECT_EQ(state.updateFromPathLikeValue(QStringLiteral("/tmp")), QStringLiteral("/tmp"));
    EXPECT_EQ(state.windowTitle(), "Build log: ~/src [31m (80x24)");

    state.applyProgramTitle(QStringLiteral(" "));
    EXPECT_EQ(state.windowTitle(), "Build log: ~/src [31m (80x24)");
    // A program title that is not blank releases the pin, after which directories set the title
    // again.
    state.applyProgramTitle(QStringLiteral("vim notes.txt"));
    EXPECT_EQ(state.windowTitle(), "vim notes.txt (80x24)");
    state.updateFromPathLikeValue(QStringLiteral("/etc"));
    EXPECT_EQ(state.windowTitle(), "etc (80x24)");
}

TEST(TabTitleStateTest, TitleCarriesTheSizeOnlyWhileBothCountsAreKnown)
{
    TabTitleState state;
    EXPECT_EQ(state.windowTitle(), "Quillnest");
    state.updateFromPathLikeValue(QStringLiteral("/Users/ann/src"));
    EXPECT_EQ(state.windowTitle(), "src");
    state.setTerminalSize(80, 24);
    EXPECT_EQ(state.windowTitle(), "src (80x24)");
    // Zero or a negative number makes that one count unknown; the other keeps its value, but the
    // window title drops the size.
    state.setTerminalSize(0, 24);
    EXPECT_EQ(state.terminalColumns(), std::nullopt);
    EXPECT_EQ(state.terminalRows(), 24);
    EXPECT_EQ(state.windowTitle(), "src");
    state.setTerminalSize(100, -1);
    EXPECT_EQ(state.windowTitle(), "src");

    state.setTerminalSize(80, 24);
    // The %1 is part of the title. Inserting the title through QString::arg and then adding the
    // size with another arg call would replace it with a number.
    state.applyProgramTitle(QStringLiteral("100%1 done"));
    EXPECT_EQ(state.windowTitle(), "100%1 done (80x24)");
}

TEST(DirectoryTitleRulesTest, PathBarTextIsTheTrimmedExpandedDirectoryOrRoot)
{
    EXPECT_EQ(normalizedPathBarText(QStringLiteral("/Users/ann")), "/Users/ann");
    // The tilde is recognised although a blank stands before it, so the trimming has to come
    // before the expansion.
    EXPECT_EQ(normalizedPathBarText(QStringLiteral(" ~/src\n")), QDir::homePath() + "/src");
    EXPECT_EQ(normalizedPathBarText(QStringLiteral(" \t ")), "/");
    EXPECT_EQ(normalizedPathBarText(QString()), "/");
}

TEST(DirectoryTitleRulesTest, LastPathComponentIgnoresTrailingSlashes)
{
    EXPECT_EQ(lastPathComponent(QStringLiteral("/a/b//")), "b");
    EXPECT_EQ(lastPathComponent(QStringLiteral("//")), "/");
    EXPECT_EQ(lastPathComponent(QStringLiteral("plain")), "plain");
    EXPECT_EQ(lastPathComponent(QString()), "");
}

} // namespace
