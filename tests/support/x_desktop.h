#pragma once
// A desktop of the test's own: an X server (Xvfb) on a display it picks itself, so that it
// never meets another program's, and optionally a window manager that has taken the screen.
// A piece that cannot start says why, for the test to skip with.

#include <string>

#include "support/child_process.h"

class XServer {
public:
    XServer();
    // ":N" once the server accepts connections; empty otherwise.
    const std::string& Display() const { return display_; }
    const std::string& Failure() const { return failure_; }

private:
    ChildProcess process_;
    std::string display_, failure_;
};

enum class Manager { Openbox, Xfwm4 };
const char* ManagerName(Manager manager);

class WindowManager {
public:
    WindowManager(const XServer& server, Manager manager);
    ~WindowManager();
    // Empty once the manager has taken the screen.
    const std::string& Failure() const { return failure_; }

private:
    std::string display_;
    ChildProcess process_;
    std::string failure_;
};
