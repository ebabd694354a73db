/*
 * Maps Qt mouse buttons, modifiers, keys and pointer shapes onto classic numeric codes, and builds
 * the MouseSink that points EventWidget at a control's handlers. MouseEventInHand hands the
 * event's screen position to the desktop for the handler's duration and restores the earlier one
 * afterward, so nested events unwind correctly.
 */
#include "platform/qt/widget_events.h"

#include "platform/control.h"
#include "platform/form.h"
#include "platform/runtime.h"

namespace widget_events {

// A single button as a bit: left 1, right 2, middle 4; any other button gives 0.
int ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}

// The same bits combined, e.g. left and middle held gives 5.
int ButtonsHeld(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

// Shift 1, Control 2, Alt 4, combined; Control with Shift gives 3.
int ShiftOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

int KeyCodeOf(const QKeyEvent& event) {
    int key = event.key();
    // Letters map to upper-case codes whatever the shift state, e.g. Key_C gives 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return KeyCodes::vbKeyReturn;
        case Qt::Key_Escape: return KeyCodes::vbKeyEscape;
        case Qt::Key_Delete: return KeyCodes::vbKeyDelete;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Space: return 32;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        // Other keys keep only their low 16 bits.
        default: return key & 0xFFFF;
    }
}

Qt::CursorShape CursorOf(int mousePointer) {
    switch (mousePointer) {
        case MousePointers::vbCrosshair: return Qt::CrossCursor;
        case MousePointers::vbIBeam: return Qt::IBeamCursor;
        case MousePointers::vbSizeAll: return Qt::SizeAllCursor;
        case MousePointers::vbHourglass: return Qt::WaitCursor;
        case MousePointers::vbNoDrop: return Qt::ForbiddenCursor;
        default: return Qt::ArrowCursor;
    }
}

}  // namespace widget_events

namespace widget_events {

bool StillOwned(const MouseSink& sink, const QWidget& widget) {
    // A window's sink has no owner and so always counts as owned; a control counts only while its
    // Widget() is still this widget.
    return !sink.owner || sink.owner->Widget() == &widget;
}

MouseEventInHand::MouseEventInHand(Desktop* desktop, const QMouseEvent& event) : desktop_(desktop) {
    const QPoint at = event.globalPosition().toPoint();
    // The earlier position is saved so the destructor can restore it when handlers nest.
    if (desktop_) previous_ = desktop_->setMouseEventAt(PixelPoint{at.x(), at.y()});
}

MouseEventInHand::~MouseEventInHand() {
    if (desktop_) desktop_->setMouseEventAt(previous_);
}

MouseSink SinkFor(Control& control) {
    MouseSink sink;
    sink.down = &control.OnMouseDown;
    sink.move = &control.OnMouseMove;
    sink.up = &control.OnMouseUp;
    sink.click = &control.OnClick;
    sink.doubleClick = &control.OnDblClick;
    sink.keyDown = &control.OnKeyDown;
    sink.keyUp = &control.OnKeyUp;
    sink.owner = &control;
    sink.desktop = &control.Parent().runtime().desktop();
    // Twips per pixel are fixed for the run, so the sink may keep them.
    sink.twipsX = control.Parent().runtime().TwipsPerPixelX();
    sink.twipsY = control.Parent().runtime().TwipsPerPixelY();
    return sink;
}

MouseSink SinkWithoutClick(Control& control) {
    MouseSink sink = SinkFor(control);
    // With click null, EventWidget raises no Click on release, leaving it to the widget.
    sink.click = nullptr;
    return sink;
}

}  // namespace widget_events
