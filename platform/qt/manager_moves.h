#pragma once
// Hears a window manager's word on where a top-level window is. A manager that keeps a
// window where it already was (out of a panel's strut) answers the move with the place
// Qt last heard, and Qt passes that on to no one: its widget goes on believing the place
// asked for. The manager's answer itself, a synthetic ConfigureNotify, tells the truth.

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <functional>

class QWidget;

class ManagerMoves : public QAbstractNativeEventFilter {
public:
    // heard gets the place of the window's frame corner, as QWidget::pos() gives it.
    ManagerMoves(const QWidget& window, std::function<void(QPoint)> heard);
    ~ManagerMoves() override;
    ManagerMoves(const ManagerMoves&) = delete;
    ManagerMoves& operator=(const ManagerMoves&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    const QWidget& window_;
    std::function<void(QPoint)> heard_;
};
