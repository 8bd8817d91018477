/*
 * Checks how commandToRun turns a list of command words and a colon-separated search path into the
 * shell command to start, or into nothing when no such program can be run. The fixture lays out
 * small files in a temporary directory of its own for each test, so the lookups do not depend on
 * which programs the machine has.
 */
#include "session/program_lookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProgramLookupTest : public ::testing::Test {
protected:
    ProgramLookupTest()
    {
        // The directories come first because opening a QFile for writing does not create missing
        // parents.
        QDir(root_.path()).mkpath(QStringLiteral("bin"));
        QDir(root_.path()).mkpath(QStringLiteral("other"));
        makeFile(QStringLiteral("bin/tool"), true);
        makeFile(QStringLiteral("other/tool"), true);
        makeFile(QStringLiteral("bin/notes"), false);
    }

    void makeFile(const QString& relative, bool executable) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        if (executable) {
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
    }

    QString path(const QString& relative) const { return root_.path() + u'/' + relative; }

    QTemporaryDir root_;
};

TEST_F(ProgramLookupTest, FindsTheProgramOnTheSearchPath)
{
    const QString searchPath = path("bin") + u':' + path("other");
    const struct {
        QStringList command;
        std::optional<ShellCommand> expected;
    } cases[] = {
        // The first directory of the search path that has it.
        {{"tool", "-x", "y"}, ShellCommand{path("bin/tool"), {"-x", "y"}}},
        // A file that is not executable is no program.
        {{"notes"}, std::nullopt},
        {{"missing"}, std::nullopt},
        {{path("other/tool")}, ShellCommand{path("other/tool"), {}}},
        {{path("other/missing")}, std::nullopt},
        // A lone word with blanks is a command line for the shell.
        {{"tool --all | less"}, ShellCommand{"/bin/sh", {"-c", "tool --all | less"}}},
        {{"missing", "with space"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString());
        const std::optional<ShellCommand> found = commandToRun(c.command, searchPath);
        // Stops here when only one side has a value, since the expected command is dereferenced
        // below.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(found->shellPath, c.expected->shellPath);
            EXPECT_EQ(found->arguments, c.expected->arguments);
        }
    }
}

TEST_F(ProgramLookupTest, AnEmptyPathEntryIsNotTheCurrentDirectory)
{
    const QString saved = QDir::currentPath();
    // The current directory now holds an executable tool, so treating either empty entry around
    // the colon as that directory would find it. The working directory belongs to the whole
    // process and is put back afterwards.
    QDir::setCurrent(path("bin"));
    EXPECT_EQ(commandToRun({"tool"}, QStringLiteral(":")), std::nullopt);
    QDir::setCurrent(saved);
}

} // namespace
