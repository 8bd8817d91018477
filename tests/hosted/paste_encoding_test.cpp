#include "hosted/paste_encoding.h"

#include <gtest/gtest.h>

namespace {

struct PasteCase {
    const char* name;
    QString text;
    bool bracketed;
    QByteArray expected;
};

TEST(PasteEncoding, CleansLineBreaksAndControlsAndBrackets)
{
    const PasteCase cases[] = {
        {"plain text passes", "ls -l", false, "ls -l"},
        {"line feed becomes carriage return", "a\nb\n", false, "a\rb\r"},
        {"CR LF is one line break", "a\r\nb", false, "a\rb"},
        {"lone CR stays", "a\rb", false, "a\rb"},
        {"tab stays", "a\tb", false, "a\tb"},
        {"ESC and other C0 controls go", QString("a\x1b[31mb\x03\x07"), false, "a[31mb"},
        {"DEL and C1 controls go",
            QString::fromUtf8("a\x7f\xc2\x9b"
                              "1mb"),
            false, "a1mb"},
        {"non-ASCII text is UTF-8", QString::fromUtf8("grüß 漢字"), false,
            "gr\xc3\xbc\xc3\x9f \xe6\xbc\xa2\xe5\xad\x97"},
        {"bracketed wraps the text", "a\nb", true, "\x1b[200~a\rb\x1b[201~"},
        {"pasted text cannot end the bracket", QString("x\x1b[201~rm -rf ~\n"), true,
            "\x1b[200~x[201~rm -rf ~\r\x1b[201~"},
        {"empty bracketed paste is only the brackets", "", true, "\x1b[200~\x1b[201~"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hosted::encodePaste(c.text, c.bracketed), c.expected);
    }
}

} // namespace
