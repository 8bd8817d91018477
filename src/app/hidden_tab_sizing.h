#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>

class QTabWidget;
class QWidget;

/// Resizes a hidden widget and lays it out now, as if it were shown.
///
/// Qt holds back the resize event of a hidden widget, and with it the work of its layout, until
/// the widget is next shown (it only marks it with Qt::WA_PendingResizeEvent). A hidden tab's
/// terminal would keep its old size, and the program in it and the tab's title with it, until
/// the tab is next selected. This sends the held events itself, to the widget and then, once its
/// layout has placed them, to each of its descendants, and clears the marks so that showing the
/// widget later does not send them again.
void resizeHiddenWidget(QWidget* widget, QSize size);

/// Keeps the hidden pages of a tab widget the size of the page shown (Qt resizes only the
/// current page). Hidden pages follow once the size has stopped changing, so that dragging a
/// window edge reflows only the tab in view.
class HiddenTabSizing : public QObject {
    Q_OBJECT
public:
    explicit HiddenTabSizing(QTabWidget* tabs);

    /// Starts following `page`, a page of the tab widget.
    void watch(QWidget* page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resizeHiddenPages();

    QTabWidget* tabs_;
    QTimer settled_;
};
