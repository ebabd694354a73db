/*
 * Keeps the program's file numbers (1 to 255) in a map to OpenFile objects, each owning a
 * descriptor, a record length, whether it may be written, and its path. Get and Put check the
 * number, record number and size through RecordFileFor, then read or write at (record number − 1)
 * × record length. Each public operation that reports a FileResult first clears errorCause_.
 * Failures go through Failed, which maps an errno to a FileError and keeps its words through
 * Refused. Resolve joins relative names to the current directory before any system call.
 */
#include "platform/core/files.h"

#include "platform/core/file_replace.h"
#include "platform/core/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int16_t kFirstFileNumber = 1;
constexpr int16_t kLastFileNumber = 255;
constexpr int kMaxRecordLength = 32767;

// Uses stat, so a symbolic link to a folder counts as a folder.
bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A missing entry is "not found" when its folder exists and "path not found" otherwise.
FileError ErrorFromErrno(int error, const std::string& path) {
    switch (error) {
    // For a missing "/data/x.dat", this gives FileNotFound when /data exists and PathNotFound when
    // it does not.
    case ENOENT: return IsDirectory(FolderOf(path)) ? FileError::FileNotFound : FileError::PathNotFound;
    case ENOTDIR: return FileError::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY: return FileError::PathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL: return FileError::BadFileName;
    case EMFILE:
    case ENFILE: return FileError::TooManyFiles;
    case ENXIO:
    case ENODEV: return FileError::DeviceUnavailable;
    default: return FileError::DeviceIoError;  // ENOSPC, EDQUOT, EIO and the rest of the device's troubles
    }
}

// Names the system cannot hand to the file system as they are.
bool IsUsableName(std::string_view name) {
    // An embedded NUL would cut the name short at c_str(), so the system would be handed a
    // different name.
    return !name.empty() && name.find('\0') == std::string_view::npos;
}

// 0, or the errno of the write that failed.
int WriteAll(int fd, int64_t offset, std::span<const char> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may put fewer bytes than asked, so the offset moves on by what is done and the
        // loop goes on from there; it never moves the descriptor's own position.
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (put < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(put);
    }
    return 0;
}

bool IsFileNumber(int16_t fileNumber) {
    return fileNumber >= kFirstFileNumber && fileNumber <= kLastFileNumber;
}

bool IsWriteDenied(int error) { return error == EACCES || error == EPERM || error == EROFS; }

constexpr const char* kNotRegular = "it is not a regular file";

}  // namespace

// Owns its descriptor and closes it when destroyed, unless Close already did.
class OpenFile {
public:
    OpenFile(int descriptor, int recordLength, bool writable, std::string path)
        : descriptor_(descriptor), recordLength_(recordLength), writable_(writable),
          path_(std::move(path)) {}
    ~OpenFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int RecordLength() const { return recordLength_; }

    // Bytes past the end of the file stay as the caller left them. 0 or an errno.
    int ReadAt(int64_t offset, std::span<char> bytes) const {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::pread(descriptor_, bytes.data() + done, bytes.size() - done,
                                        static_cast<off_t>(offset + static_cast<int64_t>(done)));
            // End of file stops the read without error; Get has zero-filled the buffer, so the
            // unread tail reads as zeros.
            if (got == 0) break;
            if (got < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<size_t>(got);
        }
        return 0;
    }

    // 0 or an errno; a file opened for reading only is denied.
    int WriteAt(int64_t offset, std::span<const char> bytes) const {
        // EACCES maps to PathFileAccessError through ErrorFromErrno.
        if (!writable_) return EACCES;
        return WriteAll(descriptor_, offset, bytes);
    }

    int64_t Length() const {
        struct stat info {};
        return ::fstat(descriptor_, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
    }

    int Close() {
        const int result = ::close(descriptor_);
        // Set to -1 even when close fails, so the destructor never closes the number a second
        // time.
        descriptor_ = -1;
        return result == 0 ? 0 : errno;
    }

    const std::string& Path() const { return path_; }

private:
    int descriptor_;
    int recordLength_;
    bool writable_;
    std::string path_;
};

namespace {

struct RecordFile {
    const OpenFile* file = nullptr;
    FileResult result;
};

// The open file whose records a record of that number and size may be read or written in.
RecordFile RecordFileFor(const std::map<int16_t, std::unique_ptr<OpenFile>>& open,
                         int16_t fileNumber, int32_t recordNumber, size_t size) {
    // Checked in this order: the number first, then the record number, then the size. With a
    // record length of 128, a 200-byte record gives BadRecordLength.
    const auto found = open.find(fileNumber);
    if (found == open.end()) return {nullptr, FileError::BadFileNameOrNumber};
    if (recordNumber < 1) return {nullptr, FileError::BadRecordNumber};
    if (size > static_cast<size_t>(found->second->RecordLength())) {
        return {nullptr, FileError::BadRecordLength};
    }
    return {found->second.get(), {}};
}

}  // namespace

FileTable::FileTable(std::string currentDirectory)
    : currentDirectory_(std::move(currentDirectory)) {
    // A file-size limit (ulimit -f) would otherwise kill the program halfway through a
    // write; ignored, the write fails with EFBIG and is told like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
}

FileTable::~FileTable() = default;

FileResult FileTable::ChDir(std::string_view directory) {
    errorCause_.clear();
    if (!IsUsableName(directory)) return FileError::PathNotFound;
    std::string path = Resolve(directory);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // A missing entry is always PathNotFound here, since a directory was asked for.
        return errno == ENOENT ? Failed(errno, path, FileError::PathNotFound) : Failed(errno, path);
    }
    // A name that exists but is no folder fails without a cause in words.
    if (!S_ISDIR(info.st_mode)) return FileError::PathNotFound;
    currentDirectory_ = std::move(path);
    return {};
}

const std::string& FileTable::CurDir() const { return currentDirectory_; }

int16_t FileTable::FreeFile() const {
    // Scans upward, so with 1 and 2 open the result is 3.
    for (int16_t number = kFirstFileNumber; number <= kLastFileNumber; ++number) {
        if (!open_.contains(number)) return number;
    }
    return 0;
}

FileResult FileTable::Open(std::string_view name, int16_t fileNumber, int recordLength) {
    errorCause_.clear();
    if (!IsFileNumber(fileNumber)) return FileError::BadFileNameOrNumber;
    if (open_.contains(fileNumber)) return FileError::FileAlreadyOpen;
    if (!IsUsableName(name)) return FileError::BadFileName;
    if (recordLength < 1 || recordLength > kMaxRecordLength) return FileError::BadRecordLength;

    std::string path = Resolve(name);
    bool writable = true;
    RegularFileOpen opened = OpenRegularFile(path, O_RDWR | O_CREAT);
    // Kept because the read-only retry overwrites opened. When the retry fails as well, the first
    // attempt's error is the one reported.
    const int openError = opened.error;
    // Like the classic runtime, a file that may not be written can still be read.
    if (opened.descriptor < 0 && IsWriteDenied(openError)) {
        opened = OpenRegularFile(path, O_RDONLY);
        writable = false;
    }
    // Checked after any retry, so a special file is refused whichever way it was opened.
    if (opened.notRegular) return Refused(FileError::PathFileAccessError, kNotRegular);
    if (opened.descriptor < 0) return Failed(openError, path);
    open_.emplace(fileNumber,
                  std::make_unique<OpenFile>(opened.descriptor, recordLength, writable, std::move(path)));
    return {};
}

FileResult FileTable::Close(int16_t fileNumber) {
    errorCause_.clear();
    const auto found = open_.find(fileNumber);
    if (found == open_.end()) return FileError::BadFileNameOrNumber;
    // Copied before erase, which destroys the OpenFile owning the string.
    const std::string path = found->second->Path();
    const int error = found->second->Close();
    // The entry goes even when close fails; the number is free again and the error is still
    // reported.
    open_.erase(found);
    return Failed(error, path);
}

// Destroying each OpenFile closes its descriptor; errors from those closes are not reported.
void FileTable::CloseAll() { open_.clear(); }

FileResult FileTable::Get(int16_t fileNumber, int32_t recordNumber, std::span<char> record) {
    errorCause_.clear();
    const auto [file, result] = RecordFileFor(open_, fileNumber, recordNumber, record.size());
    if (result.Failed()) return result;
    // Zeroed so that a record past the end of the file, or a short one, reads as zero bytes.
    std::fill(record.begin(), record.end(), '\0');
    // Widened before multiplying, since record numbers up to INT32_MAX times a length up to 32767
    // overflow 32 bits. Record 3 of length 128 starts at byte 256.
    return Failed(file->ReadAt(int64_t{recordNumber - 1} * file->RecordLength(), record), file->Path());
}

FileResult FileTable::Put(int16_t fileNumber, int32_t recordNumber, std::span<const char> record) {
    errorCause_.clear();
    const auto [file, result] = RecordFileFor(open_, fileNumber, recordNumber, record.size());
    if (result.Failed()) return result;
    // A 10-byte record with length 128 writes its 10 bytes and 118 zeros, so the whole slot is
    // overwritten.
    std::vector<char> whole(static_cast<size_t>(file->RecordLength()), '\0');
    std::copy(record.begin(), record.end(), whole.begin());
    return Failed(file->WriteAt(int64_t{recordNumber - 1} * file->RecordLength(), whole), file->Path());
}

int64_t FileTable::LOF(int16_t fileNumber) const {
    const auto found = open_.find(fileNumber);
    return found == open_.end() ? -1 : found->second->Length();
}

int64_t FileTable::FileLen(std::string_view name) const {
    if (!IsUsableName(name)) return -1;
    struct stat info {};
    // A folder counts as no file and gives -1.
    if (::stat(Resolve(name).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return -1;
    return static_cast<int64_t>(info.st_size);
}

FileResult FileTable::ReplaceContents(std::string_view name, std::span<const char> bytes) {
    errorCause_.clear();
    if (!IsUsableName(name)) return FileError::BadFileName;
    const std::string target = FileToReplace(Resolve(name));
    struct stat info {};
    // A target that does not exist passes on; the rename then creates it.
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return S_ISDIR(info.st_mode) ? Failed(EISDIR, target)
                                     : Refused(FileError::PathFileAccessError, kNotRegular);
    }
    // Beside its target, so that the rename stays within one file system.
    const std::string temporary = target + ".new";
    // What a crash or a user left under that name is neither written through nor kept.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return Failed(errno, temporary);
    // With O_EXCL and O_NOFOLLOW, anything that appears under the name after the unlink makes the
    // open fail rather than be written through.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Failed(errno, temporary);
    int error = WriteAll(fd, 0, bytes);
    // A close error counts only when the write went well, so the first error is the one reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = RenameOver(temporary, target);
    // On any failure the partial temporary file is removed, and the target keeps its old content.
    if (error != 0) ::unlink(temporary.c_str());
    // An error of 0 gives success.
    return Failed(error, target);
}

bool FileTable::IsReadOnly(std::string_view name) const {
    return IsUsableName(name) && IsReadOnlyFile(Resolve(name));
}

FileResult FileTable::Failed(int error, const std::string& path) {
    if (error == 0) return {};
    return Failed(error, path, ErrorFromErrno(error, path));
}

FileResult FileTable::Failed(int error, const std::string& path, FileError number) {
    const std::string folder = FolderOf(path);
    // For ENOENT on /a/b/c.txt with /a/b missing, the cause reads "the folder /a/b does not
    // exist"; otherwise it is the strerror text.
    return Refused(number, error == ENOENT && !IsDirectory(folder) ? "the folder " + folder + " does not exist"
                                                                    : std::strerror(error));
}

FileResult FileTable::Refused(FileError number, std::string cause) {
    errorCause_ = std::move(cause);
    return number;
}

std::string FileTable::Resolve(std::string_view name) const {
    // Absolute names, and every name while the current directory is empty, are used as they are.
    if (name.starts_with('/') || currentDirectory_.empty()) return std::string(name);
    std::string path = currentDirectory_;
    // Avoids a doubled slash: "/home/" and "x" give "/home/x".
    if (!path.ends_with('/')) path += '/';
    path += name;
    return path;
}
