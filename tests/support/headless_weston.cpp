/*
 * Starts a headless weston with a private runtime folder and waits up to 20 seconds for its socket
 * to accept a connection, recording a failure otherwise. Accepts checks for a live server with a
 * real connect, and inotify events on the folder wake the wait early instead of leaving it to
 * sleep. The destructor stops weston and removes the folder.
 */
#include "support/headless_weston.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// True only while a server is listening; a socket file left behind with no server fails to
// connect.
bool Accepts(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    const bool accepted = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return accepted;
}

}  // namespace

HeadlessWeston::HeadlessWeston() {
    char folder[] = "/tmp/vesk-wayland-XXXXXX";  // mkdtemp makes it private, as Wayland wants
    if (!mkdtemp(folder)) {
        failure_ = "no runtime folder for weston";
        return;
    }
    runtimeFolder_ = folder;
    socket_ = "vesk-test";
    // The empty DISPLAY and WAYLAND_DISPLAY values remove those variables from weston's
    // environment.
    if (!process_.Start({"weston", "--backend=headless-backend.so", "--socket=" + socket_,
                         "--no-config", "--idle-time=0"},
                        {"XDG_RUNTIME_DIR=" + runtimeFolder_, "DISPLAY=", "WAYLAND_DISPLAY="})) {
        failure_ = "weston is not installed";
        return;
    }
    // Weston says nothing when its socket is ready: each file it makes in its folder wakes
    // the wait, and a client that connects knows.
    const std::string path = runtimeFolder_ + "/" + socket_;
    int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(watch, runtimeFolder_.c_str(), IN_CREATE | IN_ATTRIB | IN_CLOSE_WRITE);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pollfd wait{watch, POLLIN, 0};
    // Ends when the socket accepts, weston has exited, or the deadline passes.
    while (!Accepts(path) && process_.Running() && std::chrono::steady_clock::now() < deadline) {
        // Sleeps at most 100 ms, then drains the events; only the wake-up matters, not their
        // content.
        poll(&wait, 1, 100);
        char events[4096];
        while (read(watch, events, sizeof(events)) > 0) {
        }
    }
    close(watch);
    // Checked once more so that a socket that became ready at the deadline still counts.
    if (!Accepts(path)) {
        failure_ = "weston did not start";
        process_.Stop();
    }
}

HeadlessWeston::~HeadlessWeston() {
    process_.Stop();
    if (!runtimeFolder_.empty()) std::filesystem::remove_all(runtimeFolder_);
}
