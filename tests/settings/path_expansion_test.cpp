/*
 * Runs expandTildePath over a table of paths under a temporary home: a bare leading tilde gives
 * that home, a tilde with a known user's name gives that user's home, and other paths come back
 * unchanged.
 */
#include "settings/path_expansion.h"

#include "qt_printers.h"
#include "temp_home.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

TEST(PathExpansionTest, ExpandsALeadingTildeAndLeavesEverythingElse)
{
    TempHome home;
    const QString h = home.path();
    // The cases with a user name expect the directory from the password database, which the
    // temporary home does not change.
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    const QString myName = QString::fromLocal8Bit(me->pw_name);
    const QString myHome = QString::fromLocal8Bit(me->pw_dir);

    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {"~", h},
        {"~/", h},
        {"~/.quillnest", h + "/.quillnest"},
        {"~/src/a/", h + "/src/a/"},
        {"~" + myName, myHome},
        {"~" + myName + "/x", myHome + "/x"},
        {"~root/x", "/root/x"},
        {"~no_such_user_q7/x", "~no_such_user_q7/x"},
        {"~no_such_user_q7", "~no_such_user_q7"},
        {"~~", "~~"},
        {"/var/log", "/var/log"},
        {"src/~/x", "src/~/x"},
        {" ~/x", " ~/x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(expandTildePath(c.path), c.expected);
    }
}

TEST(PathExpansionTest, RootHomeGivesNoDoubleSlash)
{
    TempHome home;
    // Simply joining "/" and "/x" would give "//x".
    qputenv("HOME", "/");
    EXPECT_EQ(expandTildePath("~/x"), "/x");
    EXPECT_EQ(expandTildePath("~"), "/");
}

} // namespace
