#pragma once
// Tells, without a system call, whether a file has been written, moved, or its mode or links
// changed, since the last look: the kernel queues the change (inotify) and posts that into
// memory it shares with this process (a poll through io_uring).

#include <cstddef>
#include <memory>
#include <thread>

class FileWatch {
public:
    // None where the kernel offers no inotify or io_uring.
    static std::unique_ptr<FileWatch> Open();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches the file open at fd from now on, in place of the one before; none on a network
    // share, whose other machines change it unseen.
    void Watch(int fd);
    void Stop();
    // Whether nothing has happened to the watched file since Settle; false when unsure, and
    // while no file is watched.
    bool Quiet() const;
    // Takes note of the writes so far; a write after it makes the watch unquiet again.
    void Settle();

private:
    struct Ring;
    FileWatch(int inotifyFd, std::unique_ptr<Ring> ring);
    bool Arm();  // asks the kernel to post the next write

    int inotifyFd_;
    std::unique_ptr<Ring> ring_;
    int watchId_ = -1;
    bool armed_ = false;  // a poll is waiting for the next change
    std::thread::id armedOn_;  // the thread whose passes through the kernel post the poll
    bool failed_ = false;  // the kernel refused a poll; the file is looked at each time
};
