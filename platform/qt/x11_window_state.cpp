/*
 * Adds the skip-taskbar and skip-pager states to a window's _NET_WM_STATE property over Qt's XCB
 * connection, keeping the states already there. Atom interns one name per round trip; SkipTaskList
 * reads the current list, appends the atoms it lacks and writes the whole list back.
 */
#include "platform/qt/x11_window_state.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    // A failed request gives XCB_ATOM_NONE.
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

void SkipTaskList(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // No X11 connection, as on Wayland: nothing to do.
    if (!connection) return;
    const xcb_window_t id = xcb_window_t(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    // Qt adds its own states (on top, modal) to those it finds when it maps the window.
    std::vector<xcb_atom_t> states;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
        auto* held = static_cast<xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, four per atom.
        states.assign(held, held + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = Atom(connection, name);
        if (std::find(states.begin(), states.end(), atom) == states.end()) states.push_back(atom);
    }
    // Replace mode writes the merged list, so the states found earlier survive.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.data());
    xcb_flush(connection);
}
