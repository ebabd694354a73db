#pragma once
// A child process of a test in a process group of its own, so that whatever it starts (a
// session bus, the services it activates) ends with it.

#include <string>
#include <sys/types.h>
#include <vector>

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

private:
    pid_t pid_ = -1;
};

// Starts command as ChildProcess does, its output and errors in a file written afresh; the
// caller ends it and waits for it. Its pid, or -1 when it did not start.
pid_t StartProcess(const std::vector<std::string>& command, const std::vector<std::string>& env,
                   const std::string& outputFile, int outputFd = -1);

bool ExecutableOnPath(const std::string& name);
