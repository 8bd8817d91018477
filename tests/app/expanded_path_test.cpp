/*
 * Runs expandedPath over a table of typed texts: outer whitespace goes, a leading tilde is
 * expanded, and a path that is still relative is placed under the home directory.
 */
#include "app/expanded_path.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(ExpandedPathTest, TrimsExpandsTildesAndAnchorsRelativePathsAtHome)
{
    const QString home = QDir::homePath();
    // The "~root/x" row relies on root's home directory being /root on the machine that runs the
    // test.
    const struct {
        QString typed;
        QString expected;
    } cases[] = {
        {"  ~/work  ", home + "/work"},
        {"\t~/work\n", home + "/work"},
        {"projects", home + "/projects"},
        {"projects/q", home + "/projects/q"},
        {"", home},
        {"   ", home},
        {"~", home},
        {"~/", home},
        {"/var/log", "/var/log"},
        {"~root/x", "/root/x"},
        // An unknown user is not expanded; the text is then a relative path.
        {"~no_such_user_q/x", home + "/~no_such_user_q/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(expandedPath(c.typed), c.expected);
    }
}

} // namespace
