#pragma once
// An X server of the benchmark's own (Xvfb at 96 dpi) on a display it picks; stopped when
// this goes.

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "child_process.h"

class VirtualDisplay {
public:
    VirtualDisplay() {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return;
        fcntl(pipe_fds[0], F_SETFD, FD_CLOEXEC);
        child_process::Environment env({});
        pid_ = child_process::Spawn({"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                     "-dpi", "96", "-nolisten", "tcp"},
                                    env.get(), "/dev/null", pipe_fds[1]);
        close(pipe_fds[1]);
        if (pid_ > 0) display_ = ReadDisplay(pipe_fds[0]);
        close(pipe_fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ > 0) child_process::Finish(pid_);
    }
    // ":N", or nothing when the server did not come up.
    const std::string& display() const { return display_; }

private:
    // Xvfb writes its display number once it accepts connections.
    static std::string ReadDisplay(int fd) {
        using namespace child_process;
        const auto deadline = Clock::now() + 10s;
        fcntl(fd, F_SETFL, O_NONBLOCK);
        std::string number;
        while (Clock::now() < deadline) {
            char c;
            const ssize_t got = read(fd, &c, 1);
            if (got == 1 && c == '\n') return ":" + number;
            if (got == 1) number += c;
            if (got == 0) break;
            if (got < 0) std::this_thread::sleep_for(5ms);
        }
        return {};
    }

    pid_t pid_ = -1;
    std::string display_;
};
