/*
 * Moves and locates windows over an X connection held for the object's lifetime. Move only sends a
 * ConfigureWindow request and flushes it, without waiting for the result. Where makes two round
 * trips, checking the map state and then translating coordinates, so it reflects the server's
 * current state.
 */
#include "support/x_places.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

XPlaces::XPlaces(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XPlaces::~XPlaces() { xcb_disconnect(connection_); }

void XPlaces::Move(uint32_t window, XPlace to) {
    // A negative place is carried as its two's-complement pattern, e.g. -5 as 0xFFFFFFFB.
    const uint32_t values[] = {uint32_t(to.x), uint32_t(to.y)};
    xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(connection_);
}

std::optional<XPlace> XPlaces::Where(uint32_t window) {
    auto* attributes = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr);
    bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable) return std::nullopt;
    auto* place = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr);
    // Translating the window's own 0,0 to the root gives its corner on the screen, even inside a
    // manager's frame.
    if (!place) return std::nullopt;
    XPlace at{place->dst_x, place->dst_y};
    free(place);
    return at;
}
