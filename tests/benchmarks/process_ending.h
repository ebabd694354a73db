#pragma once
// The end of a benchmark's child process (started with StartProcess), as a user's logout
// ends it, with what it used.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

namespace child_process {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kQuitWait = 5s;

// Ends a child with SIGTERM (SIGKILL when it does not go in time) and returns its usage.
struct Ending {
    bool clean = false;  // quit by itself on SIGTERM with status 0
    rusage usage{};
};
inline Ending Finish(pid_t pid) {
    Ending ending;
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + kQuitWait;
    int status = 0;
    while (wait4(pid, &status, WNOHANG, &ending.usage) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &ending.usage);
            return ending;
        }
        std::this_thread::sleep_for(10ms);
    }
    ending.clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ending;
}

}  // namespace child_process
