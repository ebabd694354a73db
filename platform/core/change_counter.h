#pragma once
// A count of the changes made to the settings file, kept in a small file beside it that
// every running copy on this machine maps. A copy that finds the count where it last saw it
// knows, without asking the file system, that no copy has changed the file since.

#include <cstdint>
#include <memory>
#include <string>

class ChangeCounter {
public:
    // The counter in the file at path, made when missing; none where there is no plain
    // 8-byte file to map there, or where the folder is a network share, whose other
    // machines would never see the count move.
    static std::unique_ptr<ChangeCounter> Open(const std::string& path);
    ~ChangeCounter();
    ChangeCounter(const ChangeCounter&) = delete;
    ChangeCounter& operator=(const ChangeCounter&) = delete;

    uint64_t Count() const;
    // Moves the count on; gives the new count.
    uint64_t Bump();

private:
    explicit ChangeCounter(uint64_t* count) : count_(count) {}
    uint64_t* count_;  // in the mapped file
};
