#include "hosted/dropped_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(DroppedPaths, FilesBecomeShellQuotedPathsAndOtherUrlsStayUrls)
{
    struct Case {
        const char* name;
        QList<QUrl> urls;
        const char* typed;
    };
    const Case cases[] = {
        {"a plain path", {QUrl::fromLocalFile("/tmp/notes.txt")}, "/tmp/notes.txt "},
        {"blanks and quotes", {QUrl::fromLocalFile("/tmp/it's here")}, "'/tmp/it'\\''s here' "},
        {"shell characters", {QUrl::fromLocalFile("/tmp/$(rm x);`y`")}, "'/tmp/$(rm x);`y`' "},
        {"several", {QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b c")}, "/a '/b c' "},
        {"a web URL", {QUrl("https://a.test/?q=1&r=2")}, "'https://a.test/?q=1&r=2' "},
        {"nothing", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hosted::shellQuotedDrop(c.urls).toStdString(), c.typed);
    }
}

} // namespace
