#pragma once
// A desktop of the test's own: an X server (Xvfb) on a display it picks itself, so that it
// never meets another program's, and optionally a window manager that has taken the screen.
// A piece that cannot start says why, for the test to skip with.

#include <string>
#include <sys/types.h>
#include <vector>

// A child process in a process group of its own, so that whatever it starts (a session
// bus, the services it activates) ends with it.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts command with extra variables over this process's environment (an empty value
    // removes the variable); outputFd, when given, becomes its descriptor 3.
    bool Start(const std::vector<std::string>& command, const std::vector<std::string>& env,
               int outputFd = -1);
    bool Running();
    void Stop();
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

class XServer {
public:
    XServer();
    // ":N" once the server accepts connections; empty otherwise.
    const std::string& Display() const { return display_; }
    const std::string& Failure() const { return failure_; }
    // The server that the running test program points Qt at; null when there is none.
    static const XServer* Current();
    static void setCurrent(const XServer* server);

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
