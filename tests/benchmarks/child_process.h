#pragma once
// Child processes of a benchmark: spawned with an environment of their own and their output
// in a file, ended as a user's logout ends them.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace child_process {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kQuitWait = 5s;

// The parent's environment, with the named variables replaced.
class Environment {
public:
    explicit Environment(const std::vector<std::pair<std::string, std::string>>& changes) {
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (std::none_of(changes.begin(), changes.end(), [&](const auto& c) { return c.first == name; }))
                texts_.push_back(text);
        }
        for (const auto& [name, value] : changes) texts_.push_back(name + "=" + value);
        for (std::string& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// Spawns a program, looked up on PATH unless the name holds a slash, with its output sent
// to a file (or nowhere); -1 when it cannot.
inline pid_t Spawn(const std::vector<std::string>& argv, char** env, const std::string& output,
            int keepFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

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
