// Input-method composition: shown at the cursor while composed, sent through insertText once
// committed.
#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>

#include <gtest/gtest.h>

#include "hosted/hosted_terminal_view.h"

namespace {

// Sends a composition and then a commit to a view and checks that only the commit reaches
// insertText, whose override records text instead of passing it on. The composed text is detected
// by counting bright pixels near the top left corner before and during composition.
class InsertRecordingView : public HostedTerminalView {
public:
    QStringList inserted;
    void insertText(const QString& text) override { inserted << text; }
};

// Scans two cell widths from the origin, so it covers the cursor only while that is at the top
// left of the screen. Gray above 128 counts as foreground, which needs light text on a dark
// background.
int foregroundPixelsAtCursor(HostedTerminalView& view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    const QSizeF cell = view.cellSize();
    int count = 0;
    for (int y = 0; y < int(cell.height()); ++y) {
        for (int x = 0; x < int(2 * cell.width()); ++x)
            count += qGray(image.pixel(x, y)) > 128;
    }
    return count;
}

TEST(InputMethod, ComposedTextIsShownAndOnlyTheCommitIsInserted)
{
    InsertRecordingView view;
    view.resize(400, 200);
    view.show();
    view.setDefaultColors(Qt::white, Qt::black);
    view.setFocus();
    const int withoutComposition = foregroundPixelsAtCursor(view);

    QInputMethodEvent composing("ka", {});
    QCoreApplication::sendEvent(&view, &composing);
    EXPECT_TRUE(view.inserted.isEmpty());
    EXPECT_GT(foregroundPixelsAtCursor(view), withoutComposition + 5);

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("か"));
    QCoreApplication::sendEvent(&view, &commit);
    EXPECT_EQ(view.inserted, QStringList{QString::fromUtf8("か")});
}

} // namespace
