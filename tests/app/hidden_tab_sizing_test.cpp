#include "app/hidden_tab_sizing.h"

#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A child that counts the resize events it is sent, as the terminal view reacts to them.
class ResizeCounter : public QWidget {
public:
    using QWidget::QWidget;
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent*) override { ++resizes; }
};

struct Page {
    QWidget window;
    QWidget page{&window};
    ResizeCounter* child = new ResizeCounter(&page);

    Page()
    {
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
        page.resize(400, 300);
        window.show();
        page.hide(); // as a tab widget hides the pages not shown
        child->resizes = 0;
    }
};

// Why the function exists: a hidden widget takes a new size, but its layout does not run, and
// nothing inside it hears of the size, until it is shown again.
TEST(HiddenTabSizingTest, APlainResizeOfAHiddenWidgetReachesNothingInside)
{
    Page hidden;
    hidden.page.resize(600, 200);
    EXPECT_EQ(hidden.child->size(), QSize(400, 300));
    EXPECT_EQ(hidden.child->resizes, 0);
}

TEST(HiddenTabSizingTest, ResizingAHiddenWidgetLaysItOutAtOnceAndOnlyOnce)
{
    Page hidden;
    resizeHiddenWidget(&hidden.page, QSize(600, 200));
    EXPECT_EQ(hidden.child->size(), QSize(600, 200));
    EXPECT_EQ(hidden.child->resizes, 1);

    // Shown later, it is not told of the same size again.
    hidden.page.show();
    EXPECT_EQ(hidden.child->resizes, 1);
    EXPECT_EQ(hidden.child->size(), QSize(600, 200));
}

} // namespace
