#include "session/window_occlusion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* xcbConnection()
{
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Adds VisibilityChangeMask to what the window reports, keeping what Qt asked for.
void askForVisibilityReports(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    if (attributes == nullptr)
        return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

} // namespace

WindowOcclusion::WindowOcclusion(QObject* parent) : QObject(parent) {}

WindowOcclusion::~WindowOcclusion()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void WindowOcclusion::watch(QWindow* window)
{
    if (window == window_)
        return;
    if (window_ != nullptr)
        window_->removeEventFilter(this);
    window_ = window;
    setFullyCovered(false);
    xcb_connection_t* connection = xcbConnection();
    if (window == nullptr || connection == nullptr)
        return;
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    askForVisibilityReports(connection, xcb_window_t(window->winId()));
}

bool WindowOcclusion::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (window_ == nullptr || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
    if (visibility->window == xcb_window_t(window_->winId()))
        setFullyCovered(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
    return false;
}

bool WindowOcclusion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::Expose)
        setFullyCovered(false);
    return false;
}

void WindowOcclusion::setFullyCovered(bool covered)
{
    if (covered == fullyCovered_)
        return;
    fullyCovered_ = covered;
    emit coveredChanged(covered);
}
