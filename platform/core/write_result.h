#pragma once
// Whether a change reached the settings file, and why not when it did not.

#include <optional>
#include <string>
#include <utility>

class [[nodiscard]] WriteResult {
public:
    static WriteResult Written() { return WriteResult(std::nullopt); }
    static WriteResult Failed(std::string cause) { return WriteResult(std::move(cause)); }

    bool HasFailed() const { return cause_.has_value(); }
    // Only for a failure: what kept the change out, in words for the user.
    const std::string& Cause() const { return *cause_; }

private:
    explicit WriteResult(std::optional<std::string> cause) : cause_(std::move(cause)) {}
    std::optional<std::string> cause_;
};
