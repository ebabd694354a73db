#pragma once
// A Wayland compositor of the test's own: weston with its headless backend, its socket in a
// runtime folder of its own. Says why when it cannot start.

#include <string>

#include "support/child_process.h"

class HeadlessWeston {
public:
    HeadlessWeston();
    ~HeadlessWeston();
    HeadlessWeston(const HeadlessWeston&) = delete;
    HeadlessWeston& operator=(const HeadlessWeston&) = delete;

    // Empty once clients can connect.
    const std::string& Failure() const { return failure_; }
    const std::string& RuntimeFolder() const { return runtimeFolder_; }
    const std::string& Socket() const { return socket_; }  // WAYLAND_DISPLAY

private:
    ChildProcess process_;
    std::string runtimeFolder_, socket_, failure_;
};
