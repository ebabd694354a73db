#pragma once
// Opening a file the program reads, one way for every reader: without waiting on a pipe or a
// device, and only when it is a regular file, so that a pipe, /dev/zero or a folder put in
// its place cannot stop the program or fill its memory.

#include <cstdint>
#include <optional>
#include <string>

struct RegularFileOpen {
    int descriptor = -1;      // open when 0 or more
    int error = 0;            // the errno of an open that failed
    bool notRegular = false;  // it opened, but is no regular file (and was closed again)
};

// flags as for open(2); O_NONBLOCK and O_CLOEXEC are added.
RegularFileOpen OpenRegularFile(const std::string& path, int flags);

enum class ReadFailure { Missing, NotRegular, TooLarge, Unreadable };

struct WholeFile {
    std::string bytes;
    std::optional<ReadFailure> failure;  // and then no bytes
};

// The whole of a regular file of at most limit bytes; one that grows past it while it is
// read is too large as well.
WholeFile ReadWholeFile(const std::string& path, int64_t limit);
