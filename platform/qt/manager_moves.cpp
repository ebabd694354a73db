#include "platform/qt/manager_moves.h"

#include <QCoreApplication>
#include <QWidget>
#include <xcb/xcb.h>

ManagerMoves::ManagerMoves(const QWidget& window, std::function<void(QPoint)> heard)
    : window_(window), heard_(std::move(heard)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ManagerMoves::~ManagerMoves() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ManagerMoves::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Only a synthetic event is the manager's, and only that one gives root coordinates; the
    // server's own reports reach the widget through Qt as it is.
    constexpr uint8_t kSentByClient = 0x80;
    if (event->response_type != (XCB_CONFIGURE_NOTIFY | kSentByClient)) return false;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
    WId id = window_.internalWinId();
    if (id == 0 || configure->window != id) return false;
    // The event places the client area; pos() is the frame's corner.
    QPoint frame = window_.geometry().topLeft() - window_.pos();
    heard_(QPoint(configure->x, configure->y) - frame);
    return false;
}
