#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace hosted {

/// Paces the changes of a terminal's width, each of which reflows its whole history, to at most
/// one per display frame while a window edge is dragged, once reflowing has been seen to cost
/// more than a sliver of a frame: the first change after a quiet frame happens at once, later
/// ones within the same frame wait for its end, when the latest size is applied once. Cheap
/// reflows (a short history) are never held back.
class ReflowPacer : public QObject {
    Q_OBJECT

public:
    /// `applyLatest` is called when a held-back change is due; it asks mayReflowNow() again.
    explicit ReflowPacer(std::function<void()> applyLatest, QObject* parent = nullptr);

    /// Whether a reflow may happen now (it then counts as done now); if not, applyLatest runs
    /// once the frame is over.
    bool mayReflowNow();
    /// How long the reflow just allowed took.
    void reflowTook(qint64 ns) { lastReflowNs_ = ns; }
    void setFrameIntervalMs(int ms);

private:
    std::function<void()> applyLatest_;
    QElapsedTimer sinceReflow_;
    QTimer due_;
    int frameIntervalMs_ = 16;
    qint64 lastReflowNs_ = 0;
};

} // namespace hosted
