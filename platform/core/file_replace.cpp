/*
 * Helpers for writing a file in place of another. FileToReplace finds the real file behind any
 * links. RenameOver moves a finished file over the target, giving it the target's mode and forcing
 * both the data and the folder entry to disk. SyncToDisk does the same flush for a file written
 * directly. Each returns 0 on success or an errno.
 */
#include "platform/core/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int kMaxLinkHops = 40;  // as many as the kernel follows

int Sync(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    // The result is open's or fsync's errno, or 0; the descriptor is closed either way.
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && IsReadOnlyFile(info);
}

bool IsReadOnlyFile(const struct stat& info) { return S_ISREG(info.st_mode) && (info.st_mode & kWriteBits) == 0; }
std::string FileToReplace(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        // A missing first name is replaced as it stands. A link whose target is missing yields
        // that target, so the replacement creates it; for example, /app/chart.gif linking to
        // data/chart.gif gives /app/data/chart.gif.
        if (::lstat(current.c_str(), &info) != 0) return hop > 0 && errno == ENOENT ? current : path;
        // If the chain ends in a folder, a device or anything else that is not a regular file,
        // path itself is used.
        if (!S_ISLNK(info.st_mode)) return S_ISREG(info.st_mode) ? current : path;
        char text[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), text, sizeof text);
        // A target that fills the whole buffer may have been cut short, so it is not followed.
        if (length <= 0 || length == ssize_t(sizeof text)) return path;
        const std::string next(text, size_t(length));
        current = next.front() == '/' ? next : FolderOf(current) + "/" + next;
    }
    return path;
}

int RenameOver(const std::string& source, const std::string& target) {
    struct stat existing {};
    // Only the mode bits (07777) are copied. A missing target leaves source with its own mode.
    if (::stat(target.c_str(), &existing) == 0 &&
        ::chmod(source.c_str(), existing.st_mode & 07777) != 0)
        return errno;
    if (const int error = Sync(source, O_RDONLY)) return error;
    if (::rename(source.c_str(), target.c_str()) != 0) return errno;
    // The rename itself lasts only once the folder that records it is on the disk.
    return Sync(FolderOf(target), O_RDONLY | O_DIRECTORY);
}

int SyncToDisk(const std::string& path) {
    if (const int error = Sync(path, O_RDONLY)) return error;
    return Sync(FolderOf(path), O_RDONLY | O_DIRECTORY);
}
