/*
 * Starts and stops the desktop's child processes. Xvfb and a window manager each run in their own
 * process group through ChildProcess, so stopping the leader also ends what it spawned. XServer
 * learns its display number from a pipe that Xvfb writes to once it accepts connections.
 * WindowManager first needs an XServer with a display, then starts the manager and waits, woken by
 * property changes on the root window, until the manager holds the screen. Every constructor
 * records a reason in failure_ in place of throwing, and a failed start stops any process already
 * launched.
 */
#include "support/x_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
// Both Xvfb's display number and the manager's takeover are given this long.
constexpr auto kStartLimit = std::chrono::seconds(20);

int MillisecondsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already passed gives 0, so poll returns at once and the waiting loops end.
    return left.count() < 0 ? 0 : int(left.count());
}

// Builds the child's environment. An entry in extra replaces the parent's variable of the same
// name. For example "DISPLAY=:3" drops the parent's "DISPLAY=:0" and adds its own, while
// "DBUS_SESSION_BUS_ADDRESS=" only drops.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> merged;
    auto overridden = [&extra](const std::string& entry) {
        for (const std::string& e : extra)
            if (entry.compare(0, e.find('=') + 1, e, 0, e.find('=') + 1) == 0) return true;
        return false;
    };
    for (char** entry = environ; *entry; ++entry)
        if (!overridden(*entry)) merged.emplace_back(*entry);
    for (const std::string& e : extra)
        if (e.back() != '=') merged.push_back(e);
    return merged;
}

// Walks PATH segment by segment. For example "/usr/bin:/bin" tests /usr/bin/name and then
// /bin/name for execute permission. Without PATH it uses "/usr/bin:/bin".
bool ExecutableOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The loop uses <= so that the last segment, which has no ':' after it, is still checked.
    // Setting start to size+1 then ends the loop.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        if (access((folders.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The display number Xvfb writes to its -displayfd once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    const auto deadline = Clock::now() + kStartLimit;
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    // Each wait uses only the time left before the shared deadline, so a slow trickle of bytes
    // cannot stretch the whole wait past 20 seconds.
    while (poll(&wait, 1, MillisecondsLeft(deadline)) > 0) {
        char c;
        // A return of 0 means end of file: Xvfb exited without writing a number. That can only be
        // seen because the parent closed its own write end.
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
    // Asks for a single 32-bit item of type WINDOW. A missing property, or one of another type,
    // gives fewer than 4 bytes and so XCB_WINDOW_NONE.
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
    // The check window must name itself in the same property. A window id left over from a manager
    // that has gone fails the lookup and gives NONE.
    return window != XCB_WINDOW_NONE && WindowProperty(connection, window, check) == window;
}

}  // namespace

// ---- ChildProcess -----------------------------------------------------------------------

bool ChildProcess::Start(const std::vector<std::string>& command,
                         const std::vector<std::string>& env, int outputFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened with O_CLOEXEC: the copies that dup2 puts on descriptors 0 to 2 drop that flag, while
    // the original descriptor closes at exec.
    int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devnull, 0);
    posix_spawn_file_actions_adddup2(&actions, devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    // Xvfb is told -displayfd 3, so the pipe's write end has to land on descriptor 3 in the child.
    if (outputFd >= 0) posix_spawn_file_actions_adddup2(&actions, outputFd, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group id of 0 makes the child lead a new group whose id is its pid. That is why
    // kill(-pid_) below reaches everything it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<std::string> environment = MergedEnvironment(env);
    std::vector<char*> argv, envp;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // posix_spawnp searches PATH for argv[0]. The argv and envp pointers point into command and
    // environment, which are still alive here.
    int failed = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(devnull);
    // On failure pid_ may hold nothing meaningful, so it is reset to -1 and Running and Stop do
    // nothing.
    if (failed != 0) pid_ = -1;
    return pid_ > 0;
}

bool ChildProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means the child has not changed state. Any other result means it has been
    // reaped, or cannot be waited for, and either way it counts as gone.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    // The leader is already reaped, but the group keeps its id while members live, so helpers it
    // started, such as a session bus, still get SIGTERM.
    kill(-pid_, SIGTERM);  // what it started goes with it
    pid_ = -1;
    return false;
}

void ChildProcess::Stop() {
    if (pid_ <= 0) return;
    // The whole group gets the signal, but only the leader is reaped. This call blocks until the
    // leader exits.
    kill(-pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

// ---- XServer ----------------------------------------------------------------------------

namespace {
// This only points at a server and never owns it, so whoever calls setCurrent must clear it before
// that server is destroyed.
const XServer* currentServer = nullptr;
}

const XServer* XServer::Current() { return currentServer; }
void XServer::setCurrent(const XServer* server) { currentServer = server; }

XServer::XServer() {
    if (!ExecutableOnPath("Xvfb")) {
        failure_ = "Xvfb is not installed";
        return;
    }
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the child. Only the dup2 copy on descriptor 3 reaches
    // Xvfb.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        failure_ = "no pipe for Xvfb's display number";
        return;
    }
    // -displayfd makes Xvfb pick a free display itself, so parallel tests never collide. -nolisten
    // tcp leaves only the local socket.
    bool started = process_.Start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                   "-dpi", "96", "-nolisten", "tcp"},
                                  {}, pipeFds[1]);
    // The parent's write end must be closed before reading, or an Xvfb that dies would never
    // produce end of file and the read would wait out the full limit.
    close(pipeFds[1]);
    // An empty number means no start, a timeout or end of file before a newline; all of them fail
    // below.
    std::string number = started ? ReadDisplayNumber(pipeFds[0]) : "";
    close(pipeFds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start";
        process_.Stop();
        return;
    }
    // Xvfb writes only the number, e.g. "7\n" gives ":7".
    display_ = ":" + number;
}

// ---- WindowManager ----------------------------------------------------------------------

const char* ManagerName(Manager manager) {
    // Any value other than Openbox maps to "xfwm4".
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
            ? std::vector<std::string>{"openbox", "--sm-disable"}
            : std::vector<std::string>{"dbus-run-session", "--", "xfwm4", "--compositor=off",
                                       "--sm-client-disable"};
    if (manager == Manager::Xfwm4 && !ExecutableOnPath("dbus-run-session")) {
        failure_ = "dbus-run-session is not installed (xfwm4 needs a session bus)";
        return;
    }
    // A manager that fails during startup is not caught here. It shows up later, when Running()
    // turns false in the wait loop.
    if (!process_.Start(command, {"DISPLAY=" + display_, "NO_AT_BRIDGE=1"})) {
        failure_ = name + " could not be started";
        return;
    }
    xcb_connection_t* connection = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        failure_ = "cannot connect to " + display_;
        return;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The root's property changes are selected before the first check, so an update between the
    // check and poll still wakes the wait.
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
    // Each property change on the root window wakes the wait; the check then reads afresh.
    const auto deadline = Clock::now() + kStartLimit;
    bool held = ManagerHoldsScreen(connection, root);
    pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
    // Running() is checked on every pass, so a manager that has exited ends the wait early instead
    // of using up the 20 seconds.
    while (!held && process_.Running() && MillisecondsLeft(deadline) > 0) {
        // The wait is capped at 100 ms so the manager's liveness is rechecked even when no
        // property changes.
        poll(&wait, 1, std::min(MillisecondsLeft(deadline), 100));
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) free(event);
        held = ManagerHoldsScreen(connection, root);
    }
    xcb_disconnect(connection);
    if (!held) {
        failure_ = name + " did not take the screen";
        // A manager still running but not holding the screen is stopped here, so a failed
        // constructor leaves no process behind.
        process_.Stop();
    }
}

WindowManager::~WindowManager() {
    process_.Stop();
}
