#pragma once
// A panel along the top of the screen that keeps its height to itself (a dock window with
// a strut), as a desktop's panel does. It goes with the object.

#include <cstdint>
#include <string>

struct xcb_connection_t;

class XPanel {
public:
    // Waits until the window manager has taken the strut off its work area.
    XPanel(const std::string& display, int height);
    ~XPanel();
    XPanel(const XPanel&) = delete;
    XPanel& operator=(const XPanel&) = delete;

    // Empty once the manager's work area leaves the panel out.
    const std::string& Failure() const { return failure_; }

private:
    xcb_connection_t* connection_ = nullptr;
    std::string failure_;
};
