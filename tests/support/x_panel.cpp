/*
 * Makes a top dock panel on a display and holds the X connection open for the object's lifetime.
 * Windows a client creates go away when its connection closes, so disconnecting in the destructor
 * removes the panel. The constructor selects property changes on the root, creates and maps a
 * window marked as a dock with a top strut of the given height, and then waits until the manager's
 * _NET_WORKAREA shows a work area that starts just below the panel. If the connection fails, or
 * the work area never matches within 20 seconds, the reason goes into failure_.
 */
#include "support/x_panel.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // The reply is freed at once, and null replies are fine too, since free(nullptr) does nothing.
    free(reply);
    return atom;
}

// The top of the first desktop's work area, as the manager publishes it; -1 while unknown.
int WorkAreaTop(xcb_connection_t* connection, xcb_window_t root) {
    // _NET_WORKAREA holds x, y, width and height for each desktop. Asking for 4 cardinals reads
    // the first desktop, and index 1 is its y.
    auto* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    int top = -1;
    // A missing property, or a short one with fewer than 16 bytes, leaves -1, which never equals a
    // panel height.
    if (reply && xcb_get_property_value_length(reply) >= 16)
        top = int(static_cast<uint32_t*>(xcb_get_property_value(reply))[1]);
    free(reply);
    return top;
}

}  // namespace

XPanel::XPanel(const std::string& display, int height) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) {
        failure_ = "cannot connect to " + display;
        return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Root property changes are selected before the panel appears, so the manager's work-area
    // update cannot arrive before the wait begins.
    xcb_change_window_attributes(connection_, screen->root, XCB_CW_EVENT_MASK, &watch);

    xcb_window_t panel = xcb_generate_id(connection_);
    const uint32_t background = screen->black_pixel;
    // The window sits at 0,0 and spans the full screen width, with the requested height.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, panel, screen->root, 0, 0,
                      screen->width_in_pixels, uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      &background);
    const xcb_atom_t dock = Atom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel,
                        Atom(connection_, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom; then the start and end of each along its edge.
    const uint32_t strut[12] = {0, 0, uint32_t(height), 0, 0, 0, 0, 0,
                                0, uint32_t(screen->width_in_pixels - 1), 0, 0};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel,
                        Atom(connection_, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, strut);
    // The older _NET_WM_STRUT takes only the first four values of the same array.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel,
                        Atom(connection_, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(connection_, panel);
    xcb_flush(connection_);

    // Each property change on the root wakes the wait; the work area is then read afresh.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    pollfd wait{xcb_get_file_descriptor(connection_), POLLIN, 0};
    // The loop stops only when the top equals height exactly, e.g. 30 for a 30-pixel panel. A
    // manager that reserves more or less space times out.
    while (WorkAreaTop(connection_, screen->root) != height) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            failure_ = "the window manager never left the panel out of its work area";
            return;
        }
        // Any event on the connection, or the deadline, wakes the poll. The events are drained
        // unread and the property is read again.
        poll(&wait, 1, int(left.count()));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) free(event);
    }
}

XPanel::~XPanel() { xcb_disconnect(connection_); }
