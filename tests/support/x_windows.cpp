/*
 * Queries window properties and the window tree over an X connection of its own, which stays null
 * when the connection fails. All replies are wrapped so free runs on every return path. Names and
 * atom lists are read raw from properties. Above compares stacking positions among the root's
 * children after climbing to each window's top level. WindowsNamed searches mapped windows up to
 * three levels below the root.
 */
#include "support/x_windows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Each xcb reply is a single malloc block, so free is the correct deleter.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &free);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

XWindows::XWindows(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XWindows::~XWindows() {
    if (connection_) xcb_disconnect(connection_);
}

std::vector<std::string> XWindows::AtomNames(uint32_t window, const char* property) {
    std::vector<std::string> names;
    auto reply = Own(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, Atom(connection_, property), XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (!reply) return names;
    auto* atoms = static_cast<xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // Up to 1024 atoms of 4 bytes each are read, and the count is the byte length divided by 4. A
    // property of another type gives no atoms.
    int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        // Each atom costs a round trip of its own to get its name. An atom whose name cannot be
        // fetched is skipped.
        auto name = Own(xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, atoms[i]),
                                                nullptr));
        if (name)
            names.emplace_back(xcb_get_atom_name_name(name.get()),
                               size_t(xcb_get_atom_name_name_length(name.get())));
    }
    return names;
}

bool XWindows::Holds(uint32_t window, const char* property, const char* atom) {
    std::vector<std::string> names = AtomNames(window, property);
    return std::find(names.begin(), names.end(), atom) != names.end();
}

std::vector<uint32_t> XWindows::Children(uint32_t window) {
    auto reply = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!reply) return {};
    xcb_window_t* children = xcb_query_tree_children(reply.get());
    // xcb returns the children in stacking order, bottom first.
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

uint32_t XWindows::TopLevel(uint32_t window) {
    while (true) {
        auto reply = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        // The climb stops at the last window below the root. Under a manager that is usually the
        // frame, and without one it is the client itself.
        if (!reply || reply->parent == root_ || reply->parent == XCB_WINDOW_NONE) return window;
        window = reply->parent;
    }
}

bool XWindows::Above(uint32_t upper, uint32_t lower) {
    // The root's children come bottom first.
    std::vector<uint32_t> stacking = Children(root_);
    auto position = [&stacking](uint32_t window) {
        return std::find(stacking.begin(), stacking.end(), window) - stacking.begin();
    };
    // A window's index is where its top level appears in the root's children. A top level not
    // found there gets the index one past the last.
    return position(TopLevel(upper)) > position(TopLevel(lower));
}

std::string XWindows::Name(uint32_t window) {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        auto reply = Own(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 0, window, Atom(connection_, property), XCB_GET_PROPERTY_TYPE_ANY,
                             0, 256),
            nullptr));
        // _NET_WM_NAME is tried first and WM_NAME only when it is empty or absent.
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                    size_t(xcb_get_property_value_length(reply.get()))};
    }
    return {};
}

void XWindows::CollectNamed(uint32_t window, const std::string& name, int depth,
                            std::vector<uint32_t>& found) {
    for (uint32_t child : Children(window)) {
        auto attributes = Own(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, child), nullptr));
        // An unmapped or unreadable window is skipped together with all of its children.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if (Name(child) == name) found.push_back(child);
        // A manager's frame holds the client one level down, some managers two.
        if (depth < 3) CollectNamed(child, name, depth + 1, found);
    }
}

std::vector<uint32_t> XWindows::WindowsNamed(const std::string& name) {
    std::vector<uint32_t> found;
    // Without a connection the result is empty.
    if (connection_) CollectNamed(root_, name, 1, found);
    return found;
}
