#pragma once

#include <QObject>
#include <QTimer>

class QTabWidget;

/// Keeps the hidden pages of a tab widget the size of the page shown. Qt resizes only the current
/// page, and holds a hidden widget's resize (and its layout) until the widget is shown; a hidden
/// tab's terminal would keep its old size, and the program in it and the tab's title with it,
/// until the tab is next selected. Hidden pages follow once the size has stopped changing, so
/// that dragging a window edge reflows only the tab in view.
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
