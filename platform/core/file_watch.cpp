#include "platform/core/file_watch.h"

#include <linux/io_uring.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>

namespace {

// File systems whose files other machines share: their writes never reach this kernel's watch.
constexpr unsigned long kNetworkFileSystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE (sshfs and the like)
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x5346414F,  // AFS
    0x73757245,  // Coda
    0x7461636F,  // OCFS2
    0x01161970,  // GFS2
};

bool OnNetworkShare(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return true;
    return std::find(std::begin(kNetworkFileSystems), std::end(kNetworkFileSystems),
                     static_cast<unsigned long>(info.f_type)) != std::end(kNetworkFileSystems);
}

template <typename T>
T* At(void* base, uint32_t offset) {
    return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

uint32_t LoadAcquire(const uint32_t* shared) {
    return std::atomic_ref<const uint32_t>(*shared).load(std::memory_order_acquire);
}

void StoreRelease(uint32_t* shared, uint32_t value) {
    std::atomic_ref<uint32_t>(*shared).store(value, std::memory_order_release);
}

}  // namespace

// The rings shared with the kernel: one entry to submit a poll, the completions it posts.
struct FileWatch::Ring {
    int fd = -1;
    void* rings = MAP_FAILED;
    size_t ringsSize = 0;
    io_uring_sqe* entries = static_cast<io_uring_sqe*>(MAP_FAILED);
    size_t entriesSize = 0;
    uint32_t *sqTail = nullptr, *sqMask = nullptr, *sqArray = nullptr;
    uint32_t *cqHead = nullptr, *cqTail = nullptr;

    ~Ring() {
        if (entries != MAP_FAILED) ::munmap(entries, entriesSize);
        if (rings != MAP_FAILED) ::munmap(rings, ringsSize);
        if (fd >= 0) ::close(fd);
    }
};

std::unique_ptr<FileWatch> FileWatch::Open() {
    auto ring = std::make_unique<Ring>();
    io_uring_params params {};
    ring->fd = static_cast<int>(::syscall(__NR_io_uring_setup, 1, &params));
    // One mapping for both rings keeps this short; kernels without it are years old.
    if (ring->fd < 0 || !(params.features & IORING_FEAT_SINGLE_MMAP)) return nullptr;
    ring->ringsSize = std::max(params.sq_off.array + params.sq_entries * sizeof(uint32_t),
                               params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe));
    ring->rings = ::mmap(nullptr, ring->ringsSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, ring->fd,
                         IORING_OFF_SQ_RING);
    ring->entriesSize = params.sq_entries * sizeof(io_uring_sqe);
    ring->entries = static_cast<io_uring_sqe*>(::mmap(nullptr, ring->entriesSize, PROT_READ | PROT_WRITE,
                                                      MAP_SHARED | MAP_POPULATE, ring->fd, IORING_OFF_SQES));
    if (ring->rings == MAP_FAILED || ring->entries == MAP_FAILED) return nullptr;
    ring->sqTail = At<uint32_t>(ring->rings, params.sq_off.tail);
    ring->sqMask = At<uint32_t>(ring->rings, params.sq_off.ring_mask);
    ring->sqArray = At<uint32_t>(ring->rings, params.sq_off.array);
    ring->cqHead = At<uint32_t>(ring->rings, params.cq_off.head);
    ring->cqTail = At<uint32_t>(ring->rings, params.cq_off.tail);
    const int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) return nullptr;
    return std::unique_ptr<FileWatch>(new FileWatch(inotifyFd, std::move(ring)));
}

FileWatch::FileWatch(int inotifyFd, std::unique_ptr<Ring> ring) : inotifyFd_(inotifyFd), ring_(std::move(ring)) {}

FileWatch::~FileWatch() {
    ring_.reset();  // ends the poll before the file it polls goes
    ::close(inotifyFd_);
}

void FileWatch::Watch(int fd) {
    Stop();
    if (failed_ || OnNetworkShare(fd)) return;
    // Through the descriptor's own name, so that the file watched is the one open, not
    // whatever has taken its path since.
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    // Besides a write, a change of mode or of links (another file renamed over it, or the
    // file removed) and a move of the file itself count.
    watchId_ = ::inotify_add_watch(inotifyFd_, name.c_str(), IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF);
    Settle();
}

void FileWatch::Stop() {
    if (watchId_ >= 0) ::inotify_rm_watch(inotifyFd_, watchId_);
    watchId_ = -1;
}

bool FileWatch::Quiet() const {
    // The kernel posts a fired poll through the thread that armed it, as that thread next
    // leaves the kernel: to any other thread, or once that one has ended, the ring may lag.
    return watchId_ >= 0 && armed_ && armedOn_ == std::this_thread::get_id() &&
           LoadAcquire(ring_->cqTail) == *ring_->cqHead;
}

void FileWatch::Settle() {
    if (watchId_ < 0) return;  // nothing to settle: the file is looked at each time
    const uint32_t tail = LoadAcquire(ring_->cqTail);
    if (tail != *ring_->cqHead) armed_ = false;  // the poll has fired: each fires once
    StoreRelease(ring_->cqHead, tail);
    // What is left unread makes the next poll fire at once, which only costs a look.
    char events[4096];
    [[maybe_unused]] const ssize_t read = ::read(inotifyFd_, events, sizeof events);
    if (armed_ || Arm()) {
        armed_ = true;
        return;
    }
    // A poll the kernel did not take may still wait in the ring: the watch is given up.
    failed_ = true;
    Stop();
}

bool FileWatch::Arm() {
    const uint32_t tail = *ring_->sqTail;
    const uint32_t index = tail & *ring_->sqMask;
    io_uring_sqe& entry = ring_->entries[index];
    std::memset(&entry, 0, sizeof entry);
    entry.opcode = IORING_OP_POLL_ADD;
    entry.fd = inotifyFd_;
    entry.poll32_events = POLLIN;
    ring_->sqArray[index] = index;
    StoreRelease(ring_->sqTail, tail + 1);
    armedOn_ = std::this_thread::get_id();
    return ::syscall(__NR_io_uring_enter, ring_->fd, 1, 0, 0, nullptr, 0) == 1;
}
