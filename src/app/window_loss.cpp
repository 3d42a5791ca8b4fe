/*
 * Filters the application's native X events and runs a callback when the watched window is
 * reported destroyed. The filter returns false throughout, so Qt still handles each event itself.
 */
#include "app/window_loss.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xproto.h>

#include <utility>

namespace kvarelon {

TWindowLossWatch::TWindowLossWatch(const QWidget& window, std::function<void()> onLoss)
    : window_(window), onLoss_(std::move(onLoss)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TWindowLossWatch::~TWindowLossWatch() {
    // The application object may be destroyed first, and then there is nothing to remove the
    // filter from.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool TWindowLossWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (lost_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
        return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Unlike winId, internalWinId does not create a native window; it gives 0 while there is none.
    if (window_.internalWinId() == 0 || destroyed->window != window_.internalWinId())
        return false;
    // Set before the callback, so events arriving while it runs cannot trigger it again.
    lost_ = true;
    onLoss_();
    return false;
}

} // namespace kvarelon
