#include "session/middle_elided_label.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(MiddleElidedLabelTest, DropsTheMiddleOfATextThatDoesNotFitAndKeepsTheWholeText)
{
    MiddleElidedLabel label;
    const QString path =
        QStringLiteral("/home/ann/projects/quillnest/a/very/deep/folder/structure/here");
    label.setFullText(path);
    label.show();
    label.resize(label.fontMetrics().horizontalAdvance(path) + 10, 20);
    EXPECT_EQ(label.text(), path);

    label.resize(label.fontMetrics().horizontalAdvance(path) / 2, 20);
    const QString shown = label.text();
    EXPECT_EQ(label.fullText(), path);
    EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(u"/home")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"here")) << shown.toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.width());
    // It never asks for the width of the whole text.
    EXPECT_LT(label.minimumSizeHint().width(), label.width());

    QFont larger = label.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    label.setFont(larger);
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.width());
}

} // namespace
