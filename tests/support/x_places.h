#pragma once
// Moves top-level windows as a window manager's keys do and finds them where the X server
// has them, on a connection of the test's own. Windows are client X ids.

#include <cstdint>
#include <optional>
#include <string>

struct xcb_connection_t;

struct XPlace {
    int x = 0, y = 0;
    bool operator==(const XPlace&) const = default;
};

class XPlaces {
public:
    explicit XPlaces(const std::string& display);
    ~XPlaces();
    XPlaces(const XPlaces&) = delete;
    XPlaces& operator=(const XPlaces&) = delete;

    // Asks for the window's corner at x, y, as `xdotool windowmove` does: without a manager
    // the server moves it; under one, the manager decides where it goes.
    void Move(uint32_t window, XPlace to);
    // The window's corner on the screen; none while the window is not mapped.
    std::optional<XPlace> Where(uint32_t window);

private:
    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};
