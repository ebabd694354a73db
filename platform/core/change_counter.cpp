#include "platform/core/change_counter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

// File systems whose files other machines share: a mapping there is this machine's alone.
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

constexpr off_t kCounterSize = sizeof(uint64_t);

static_assert(std::atomic_ref<uint64_t>::is_always_lock_free, "the count is shared between processes");

bool OnNetworkShare(int fd) {
    struct statfs info {};
    if (::fstatfs(fd, &info) != 0) return true;
    return std::find(std::begin(kNetworkFileSystems), std::end(kNetworkFileSystems),
                     static_cast<unsigned long>(info.f_type)) != std::end(kNetworkFileSystems);
}

}  // namespace

std::unique_ptr<ChangeCounter> ChangeCounter::Open(const std::string& path) {
    // Neither a link nor a FIFO left under the name is followed or waited on.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Copies that make the file at once both extend it to the same size, which changes nothing
    // for the one that came second.
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !OnNetworkShare(fd) &&
                        (info.st_size == kCounterSize || (info.st_size == 0 && ::ftruncate(fd, kCounterSize) == 0));
    void* mapped = usable ? ::mmap(nullptr, kCounterSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (mapped == MAP_FAILED) return nullptr;
    return std::unique_ptr<ChangeCounter>(new ChangeCounter(static_cast<uint64_t*>(mapped)));
}

ChangeCounter::~ChangeCounter() { ::munmap(count_, kCounterSize); }

uint64_t ChangeCounter::Count() const { return std::atomic_ref<uint64_t>(*count_).load(std::memory_order_acquire); }

uint64_t ChangeCounter::Bump() {
    return std::atomic_ref<uint64_t>(*count_).fetch_add(1, std::memory_order_acq_rel) + 1;
}
