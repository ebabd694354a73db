/*
 * Opens a path without blocking on a FIFO or device and keeps the descriptor only when fstat shows
 * a regular file; otherwise it closes it and records why. It then clears O_NONBLOCK. ReadWholeFile
 * builds on this: it maps open errors to failures, reads in 64 KiB chunks, and clears the bytes on
 * any failure.
 */
#include "platform/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

RegularFileOpen OpenRegularFile(const std::string& path, int flags) {
    RegularFileOpen opened;
    // The mode 0666 matters only when flags include O_CREAT.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        opened.error = errno;
        return opened;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        opened.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        opened.notRegular = true;
    }
    if (opened.error != 0 || opened.notRegular) {
        ::close(fd);
        return opened;
    }
    // Reads and writes of a regular file wait for the disk as they always do.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.descriptor = fd;
    return opened;
}

WholeFile ReadWholeFile(const std::string& path, int64_t limit) {
    const RegularFileOpen opened = OpenRegularFile(path, O_RDONLY);
    if (opened.notRegular) return {{}, ReadFailure::NotRegular};
    if (opened.descriptor < 0) {
        // ENOTDIR, a path component that is no folder, counts as missing.
        const bool missing = opened.error == ENOENT || opened.error == ENOTDIR;
        return {{}, missing ? ReadFailure::Missing : ReadFailure::Unreadable};
    }
    WholeFile file;
    struct stat info {};
    // If fstat fails, info stays zero and the loop's own check still enforces the limit.
    if (::fstat(opened.descriptor, &info) == 0 && info.st_size > limit) {
        file.failure = ReadFailure::TooLarge;
    } else {
        file.bytes.reserve(size_t(info.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t got = ::read(opened.descriptor, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) file.failure = ReadFailure::Unreadable;
            if (got <= 0) break;
            file.bytes.append(chunk, size_t(got));
            // A file that grows while it is read stops being read past the limit.
            if (int64_t(file.bytes.size()) > limit) break;
        }
        // With a limit of 100, a file of exactly 100 bytes is read, while one that grows to 150
        // fails.
        if (int64_t(file.bytes.size()) > limit) file.failure = ReadFailure::TooLarge;
    }
    ::close(opened.descriptor);
    if (file.failure) file.bytes.clear();
    return file;
}
