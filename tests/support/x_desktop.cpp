#include "support/x_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStartLimit = std::chrono::seconds(20);

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() < 0 ? 0 : int(left.count());
}

// The display number Xvfb writes to its -displayfd once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    const auto deadline = Clock::now() + kStartLimit;
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    while (poll(&wait, 1, MillisecondsLeft(deadline)) > 0) {
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return number;
        number += c;
    }
    return {};
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return XCB_WINDOW_NONE;
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// A manager holds the screen when it owns WM_S0 and names a live check window that names
// itself: a manager gone before leaves a stale check property behind.
bool ManagerHoldsScreen(xcb_connection_t* connection, xcb_window_t root) {
    auto owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, Atom(connection, "WM_S0")), nullptr);
    bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    free(owner);
    if (!owned) return false;
    xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    xcb_window_t window = WindowProperty(connection, root, check);
    return window != XCB_WINDOW_NONE && WindowProperty(connection, window, check) == window;
}

// Waits until reached() holds, looking again at each event of the connection (and every
// tenth of a second, to notice the manager gone).
bool AwaitOn(xcb_connection_t* connection, ChildProcess& manager, const std::function<bool()>& reached) {
    const auto deadline = Clock::now() + kStartLimit;
    pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
    bool done = reached();
    while (!done && manager.Running() && MillisecondsLeft(deadline) > 0) {
        poll(&wait, 1, std::min(MillisecondsLeft(deadline), 100));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) free(event);
        done = reached();
    }
    return done;
}

// Set on the root window once openbox has started: windows mapped before then it leaves
// unmanaged, though it holds the screen already.
constexpr char kOpenboxStarted[] = "_VESK_OPENBOX_STARTED";

bool RootHolds(xcb_connection_t* connection, xcb_window_t root, const char* property) {
    auto reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, Atom(connection, property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
        nullptr);
    bool held = reply && reply->type != XCB_ATOM_NONE;
    free(reply);
    return held;
}

// Waits until the manager holds the screen and, for openbox, has started; each property
// change on the root window wakes the wait. Gives up when the manager ends.
bool AwaitScreen(const std::string& display, Manager kind, ChildProcess& manager) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
    bool done = AwaitOn(connection, manager, [&] {
        return ManagerHoldsScreen(connection, root) &&
               (kind != Manager::Openbox || RootHolds(connection, root, kOpenboxStarted));
    });
    xcb_disconnect(connection);
    return done;
}

// Maps a window of its own and waits until the manager has taken it on (ICCCM's WM_STATE),
// so that a test's first window is never the one a manager still starting leaves alone.
bool AwaitManagedProbe(const std::string& display, ChildProcess& manager) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_window_t probe = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &events);
    xcb_map_window(connection, probe);
    xcb_flush(connection);
    const xcb_atom_t wmState = Atom(connection, "WM_STATE");
    auto managed = [&] {
        auto reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, probe, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 2),
            nullptr);
        bool set = reply && reply->type != XCB_ATOM_NONE;
        free(reply);
        return set;
    };
    bool done = AwaitOn(connection, manager, managed);
    xcb_destroy_window(connection, probe);
    xcb_disconnect(connection);
    return done;
}

}  // namespace

// ---- XServer ----------------------------------------------------------------------------

XServer::XServer() {
    if (!ExecutableOnPath("Xvfb")) {
        failure_ = "Xvfb is not installed";
        return;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        failure_ = "no pipe for Xvfb's display number";
        return;
    }
    bool started = process_.Start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                   "-dpi", "96", "-nolisten", "tcp"},
                                  {}, pipeFds[1]);
    close(pipeFds[1]);
    std::string number = started ? ReadDisplayNumber(pipeFds[0]) : "";
    close(pipeFds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start";
        process_.Stop();
        return;
    }
    display_ = ":" + number;
}

// ---- WindowManager ----------------------------------------------------------------------

const char* ManagerName(Manager manager) {
    return manager == Manager::Openbox ? "openbox" : "xfwm4";
}

WindowManager::WindowManager(const XServer& server, Manager manager) : display_(server.Display()) {
    if (display_.empty()) {
        failure_ = "no X server: " + server.Failure();
        return;
    }
    const std::string name = ManagerName(manager);
    if (!ExecutableOnPath(name)) {
        failure_ = name + " is not installed";
        return;
    }
    // xfwm4 reads its settings over a session bus; a bus of its own keeps it off the
    // user's, and ends with it.
    std::vector<std::string> command =
        manager == Manager::Openbox
            ? std::vector<std::string>{"openbox", "--sm-disable", "--startup",
                                       std::string("xprop -root -f ") + kOpenboxStarted +
                                           " 32c -set " + kOpenboxStarted + " 1"}
            : std::vector<std::string>{"dbus-run-session", "--", "xfwm4", "--compositor=off",
                                       "--sm-client-disable"};
    if (manager == Manager::Xfwm4 && !ExecutableOnPath("dbus-run-session")) {
        failure_ = "dbus-run-session is not installed (xfwm4 needs a session bus)";
        return;
    }
    if (manager == Manager::Openbox && !ExecutableOnPath("xprop")) {
        failure_ = "xprop is not installed (it tells when openbox has started)";
        return;
    }
    if (!process_.Start(command, {"DISPLAY=" + display_, "NO_AT_BRIDGE=1"})) {
        failure_ = name + " could not be started";
        return;
    }
    if (!AwaitScreen(display_, manager, process_) || !AwaitManagedProbe(display_, process_)) {
        failure_ = name + " did not take the screen";
        process_.Stop();
    }
}

WindowManager::~WindowManager() {
    process_.Stop();
}
