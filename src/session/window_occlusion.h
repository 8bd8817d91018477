#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWindow;

/// Whether a top-level window is wholly covered by other windows, as the X server reports it
/// (VisibilityNotify). Qt's exposure does not say so: a covered window stays exposed. Elsewhere,
/// and where a compositing manager keeps every window unobscured, the window never counts as
/// covered. Any exposure of the window counts as uncovering it, so a missed report can only leave
/// the window counted as seen.
class WindowOcclusion : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowOcclusion(QObject* parent = nullptr);
    ~WindowOcclusion() override;

    /// Watches `window` (nothing for none), asking the X server for its visibility reports.
    void watch(QWindow* window);
    bool isFullyCovered() const { return fullyCovered_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void coveredChanged(bool fullyCovered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setFullyCovered(bool covered);

    QPointer<QWindow> window_;
    bool fullyCovered_ = false;
};
