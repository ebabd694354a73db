#include "platform/core/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/core/ascii_case.h"
#include "platform/core/file_watch.h"
#include "platform/core/file_replace.h"
#include "platform/core/registry_format.h"

namespace {

constexpr int64_t kMaxFileSize = 16 << 20;  // far above any settings file; stops /dev/zero
constexpr const char* kTooLarge = "it is larger than 16 MiB";
constexpr int64_t kAppendedLimit = 16 << 10;  // appended beyond this, the file is rewritten
// The same when a flush is to come and the rewrite waits for it: a drag appends at every
// step, and a rewrite in the middle would cost it a sync to the disk.
constexpr int64_t kAppendedLimitBeforeFlush = 1 << 20;
constexpr auto kLockWait = std::chrono::milliseconds(1500);
constexpr auto kLockPoll = std::chrono::microseconds(200);

std::atomic<bool> lockWaitsAbandoned{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// 0, or the errno of the write that failed.
int WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(fd, text.data(), text.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return EIO;
        text.remove_prefix(static_cast<size_t>(count));
    }
    return 0;
}

// 0 with the bytes from offset to the end in text, or an errno: EFBIG for a file that reaches
// past kMaxFileSize, which is not read further.
int ReadFrom(int fd, int64_t offset, std::string& text) {
    char buffer[16384];
    for (;;) {
        if (offset > kMaxFileSize) return EFBIG;
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return 0;
        text.append(buffer, static_cast<size_t>(count));
        offset += count;
    }
}

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// A name next to path that no file has yet, so that no earlier broken file is replaced.
std::string UnusedBrokenName(const std::string& path) {
    const std::string base = path + ".broken-" + UtcTimestamp();
    std::string name = base;
    std::error_code error;
    for (int n = 2; std::filesystem::exists(name, error); ++n) name = base + "-" + std::to_string(n);
    return name;
}

std::string Summary(const std::vector<std::string>& problems) {
    std::string text = problems.front();
    if (problems.size() == 2) text += ", and one more line";
    if (problems.size() > 2) text += ", and " + std::to_string(problems.size() - 1) + " more lines";
    return text;
}

bool SameTarget(const KeyChange& a, const KeyChange& b) {
    return a.value.has_value() == b.value.has_value() && EqualsIgnoringAsciiCase(a.key, b.key) &&
           EqualsIgnoringAsciiCase(a.name, b.name);
}

// Holds the folder's lock, where it has one, from a successful take to the end of the scope.
class HeldLock {
public:
    HeldLock(int fd, bool held) : fd_(held ? fd : -1) {}
    ~HeldLock() {
        if (fd_ >= 0) ::flock(fd_, LOCK_UN);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace

void RegistryFile::AbandonLockWaits() { lockWaitsAbandoned = true; }

RegistryFile::RegistryFile(std::string settingsFolder)
    : folder_(std::move(settingsFolder)), path_(folder_ + "/registry.txt") {
    if (folder_.empty()) {
        mayWrite_ = false;
        Tell("Vesk Ticker found no home folder to keep its settings in: HOME is not set, and the "
             "password database knows no home for this user. Changes to the settings last only "
             "until Vesk Ticker closes.");
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) {
        mayWrite_ = false;
        Tell("The settings folder " + folder_ + " could not be created (" +
             std::strerror(error ? error.value() : errno) +
             "). Changes to the settings last only until Vesk Ticker closes.");
        return;
    }
    const HeldLock lock(folderFd_, TakeLock());
    // Without the lock, another copy's write could fall between this copy's own write and
    // the settling of the watch: the file is looked at instead.
    if (!toldNoLocks_) watch_ = FileWatch::Open();
    Load(lock ? Lock::Held : Lock::NotHeld);
}

RegistryFile::~RegistryFile() {
    Settle();
    if (fd_ >= 0) ::close(fd_);
    if (folderFd_ >= 0) ::close(folderFd_);
}

const KeyTable& RegistryFile::Keys() {
    if (!pending_.empty() || Check() != Since::Same) Save();
    return keys_;
}

bool RegistryFile::Update(KeyChange change) {
    // What the file holds already needs neither the lock nor a write.
    if (mayWrite_ && pending_.empty() && !memoryAhead_ && Check() == Since::Same && Holds(keys_, change)) return true;
    const auto same = std::find_if(pending_.begin(), pending_.end(),
                                   [&](const KeyChange& other) { return SameTarget(other, change); });
    const auto index = size_t(same - pending_.begin());
    if (same == pending_.end()) {
        pending_.push_back(std::move(change));
    } else {
        *same = std::move(change);
    }
    if (Save()) return true;
    // A failed save leaves what is pending as it was.
    Apply(keys_, pending_[index]);
    memoryAhead_ = true;
    return false;
}

void RegistryFile::Flush() {
    if (!pending_.empty()) Save();
    if (end_ > rewrittenSize_ + kAppendedLimit) Tidy();
    Sync();
}

void RegistryFile::Settle() {
    if (!pending_.empty()) Save();
    // The wait's message promised these would be saved once the other copy lets go; the end
    // cannot wait for that.
    if (!pending_.empty() && lockBusy_)
        Tell("Vesk Ticker closes while another running Vesk Ticker still holds the settings file " +
             path_ + ": its latest changes to the settings are not saved.");
    Tidy();
    Sync();
}

void RegistryFile::Sync() {
    if (!syncPending_ || fd_ < 0) return;
    syncPending_ = false;
    SyncToDisk(FileToReplace(path_));  // the file is in place already; a sync that fails changes nothing
}

// The file a user may read or edit once the program is closed holds each value once, not
// the lines this run appended.
void RegistryFile::Tidy() {
    if (!mayWrite_ || memoryAhead_ || writeError_ != 0 || fd_ < 0 || end_ == rewrittenSize_) return;
    const HeldLock lock(folderFd_, TakeLock());
    if (!lock) return;
    CatchUp();
    // A rewrite that fails here is tried again by the next change, and told then.
    if (fd_ >= 0 && end_ != rewrittenSize_) static_cast<void>(Rewrite());
}

RegistryFile::Since RegistryFile::Look() {
    struct stat info {};
    const bool present = ::stat(path_.c_str(), &info) == 0;
    if (present != present_) return Since::Other;
    if (!present) return Since::Same;
    if (uint64_t(info.st_dev) != device_ || uint64_t(info.st_ino) != inode_ || info.st_size < end_)
        return Since::Other;
    readOnly_ = IsReadOnlyFile(info);
    if (info.st_size == end_) return Since::Same;
    // Too large to read: loaded anew, it is refused as such a file found at the start is.
    return info.st_size > kMaxFileSize ? Since::Other : Since::Grown;
}

// Without a system call while the watch of the file read is quiet: then no copy or program
// has written, moved or replaced it since the last look.
RegistryFile::Since RegistryFile::Check() {
    if (!lookDue_ && watch_ && watch_->Quiet()) return Since::Same;
    // Settled first, so that a change after the look fires the watch again.
    if (watch_ && !watch_->Quiet()) watch_->Settle();
    const Since since = Look();
    lookDue_ = since != Since::Same;  // until keys_ catches up
    return since;
}

// A link could be pointed at another file while the file read stays quiet, so a file
// reached through one is looked at at each check.
void RegistryFile::WatchFileRead(int fd, const struct stat& info) {
    if (!watch_) return;
    struct stat named {};
    if (::lstat(path_.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
        watch_->Watch(fd);
    } else {
        watch_->Stop();
    }
}

void RegistryFile::Remember(const struct stat& info) {
    present_ = true;
    device_ = uint64_t(info.st_dev);
    inode_ = uint64_t(info.st_ino);
    readOnly_ = IsReadOnlyFile(info);
}

bool RegistryFile::Save() {
    if (!mayWrite_) return pending_.empty();
    const HeldLock lock(folderFd_, TakeLock());
    if (!lock) {
        if (!pending_.empty() && flushDue_) flushDue_();  // to be tried again
        return pending_.empty();
    }
    if (memoryAhead_) {
        Load(Lock::Held);  // the file as it is, under what is pending
    } else {
        CatchUp();
    }
    lines_.clear();
    for (const KeyChange& change : pending_) {
        // Written with the case the key and the name were first stored with.
        if (const auto stored = Apply(keys_, change)) AppendChange(lines_, stored->key, stored->name, change.value);
    }
    if (!lines_.empty()) {
        if (!mayWrite_) {
            memoryAhead_ = true;
            return false;
        }
        const WriteResult appended = Append(lines_);
        if (appended.HasFailed()) {
            memoryAhead_ = true;
            if (!toldWriteFailure_) {
                toldWriteFailure_ = true;
                Tell("Vesk Ticker could not save its settings to " + path_ + ": " + appended.Cause() +
                     ". Changes to them last only until Vesk Ticker closes.");
            }
            return false;
        }
    }
    pending_.clear();
    memoryAhead_ = false;
    return true;
}

// Waits for the lock for a while, unless a wait ran out before (then it only tries until
// the lock is had again) or the program is quitting. A folder that cannot be locked at all
// (a network share without lock service) is written all the same: the file is still read
// before each write, and without the settings saved the run would lose them all.
bool RegistryFile::TakeLock() {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    for (;;) {
        if (::flock(folderFd_, LOCK_EX | LOCK_NB) == 0) {
            lockBusy_ = false;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            watch_.reset();  // as where the lock was missing from the start
            if (!toldNoLocks_) {
                toldNoLocks_ = true;
                Tell("Vesk Ticker cannot lock its settings folder " + folder_ + " (" + std::strerror(errno) +
                     "). It saves its settings without the lock, so two Vesk Tickers running at once may "
                     "undo each other's changes.");
            }
            return true;
        }
        if (lockBusy_ || lockWaitsAbandoned) return false;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(kLockPoll);
    }
    lockBusy_ = true;
    if (!toldLockBusy_) {
        toldLockBusy_ = true;
        Tell("Another running Vesk Ticker holds the settings file " + path_ +
             " and does not let go of it. Vesk Ticker goes on with the settings it last read "
             "and saves changes to them once the other one lets go.");
    }
    return false;
}

void RegistryFile::CatchUp() {
    const Since since = Check();
    if (since == Since::Same) return;
    std::string tail;  // lines another copy appended, each change with its section
    if (since == Since::Grown && ReadFrom(fd_, end_, tail) == 0) {
        const std::string_view finished = WithoutCutLastLine(tail);
        if (ParseRegistryFile(finished, keys_).empty()) {
            end_ += int64_t(tail.size());
            lookDue_ = false;
            CutUnfinished(tail, finished);
            return;
        }
    }
    Load(Lock::Held);
}

void RegistryFile::Load(Lock lock) {
    const bool locked = lock == Lock::Held;
    lookDue_ = false;
    if (watch_) watch_->Stop();  // until a file is read
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    keys_.clear();
    ++loads_;
    present_ = false;
    end_ = 0;
    writeError_ = 0;
    int fd = ::open(path_.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writeError_ = errno;
        fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        const int error = errno;
        if (locked && error != ENOENT && error != ENOTDIR) Unreadable(std::strerror(error), Kept::Nothing);
        return;
    }
    struct stat info {};
    std::string text;
    int error = ::fstat(fd, &info) != 0 ? errno : 0;
    if (error == 0) WatchFileRead(fd, info);  // before it is read, so that no later write goes unseen
    const char* refusal = nullptr;
    if (error == 0 && !S_ISREG(info.st_mode)) refusal = "it is not a regular file";
    if (error == 0 && info.st_size > kMaxFileSize) refusal = kTooLarge;
    if (error == 0 && !refusal) error = ReadFrom(fd, 0, text);
    if (error == EFBIG) refusal = kTooLarge;  // it grew while it was read
    if (error != 0 || refusal) {
        ::close(fd);
        if (watch_) watch_->Stop();
        if (locked) Unreadable(refusal ? refusal : std::strerror(error), Kept::Nothing);
        return;
    }
    fd_ = fd;
    Remember(info);
    end_ = rewrittenSize_ = int64_t(text.size());
    const std::string_view finished = WithoutCutLastLine(text);
    const auto problems = ParseRegistryFile(finished, keys_);
    endsLine_ = text.empty() || text.back() == '\n';
    if (!locked) return;
    CutUnfinished(text, finished);
    if (!problems.empty()) {
        Unreadable(Summary(problems), Kept::ReadableLines);
        // Rewrites that fail here are tried again by the next change, and told then.
        if (mayWrite_) static_cast<void>(Rewrite());
    } else if (end_ > kAppendedLimit && mayWrite_ && writeError_ == 0) {
        rewrittenSize_ = int64_t(FormatRegistryFile(keys_).size());
        if (end_ > rewrittenSize_ + kAppendedLimit) static_cast<void>(Rewrite());
    }
}

// Drops what follows finished at the end of read, the file's last bytes: a line that a
// killed copy left unfinished, so that the next change starts a line of its own. The lock is
// held.
void RegistryFile::CutUnfinished(std::string_view read, std::string_view finished) {
    const auto bytes = int64_t(read.size() - finished.size());
    if (bytes > 0 && writeError_ == 0 && !IsReadOnlyFile(path_) && ::ftruncate(fd_, end_ - bytes) == 0) {
        end_ -= bytes;
        read = finished;
    }
    if (!read.empty()) endsLine_ = read.back() == '\n';
}

WriteResult RegistryFile::Append(const std::string& text) {
    if (fd_ < 0) return Rewrite();
    if (readOnly_) return WriteResult::Failed("the file is read-only");
    if (writeError_ != 0) return WriteResult::Failed(std::strerror(writeError_));
    // Copied only when a line end must go first, after a line cut short by a killed copy.
    std::string afterCutLine;
    if (!endsLine_) afterCutLine = '\n' + text;
    const std::string& lines = endsLine_ ? text : afterCutLine;
    // Lines that would outgrow the rest go into the file written afresh instead, which holds
    // them already: a rewrite that fails then stops the file short of what a start reads.
    const int64_t appendedLimit = flushDue_ ? kAppendedLimitBeforeFlush : kAppendedLimit;
    const int64_t room = std::min(rewrittenSize_ + appendedLimit, kMaxFileSize) - end_;
    if (int64_t(lines.size()) > room) return Rewrite();
    if (const int error = WriteAll(fd_, lines)) {
        // A line cut short would break the file for every copy; the lock keeps end_ its end.
        [[maybe_unused]] const int cut = ::ftruncate(fd_, end_);
        return WriteResult::Failed(std::strerror(error));
    }
    end_ += int64_t(lines.size());
    // The watch saw this write, which keys_ holds already. Settled while the lock is still
    // held, so that no other copy's change is taken for it.
    if (watch_) watch_->Settle();
    endsLine_ = true;
    syncPending_ = true;
    if (flushDue_) flushDue_();
    return WriteResult::Written();
}

WriteResult RegistryFile::Rewrite() {
    if (IsReadOnlyFile(path_)) return WriteResult::Failed("the file is read-only");
    const std::string target = FileToReplace(path_);
    const std::string temporary = target + ".new";
    // What a crash or a user left under that name is neither written through nor kept.
    const int removal = ::remove(temporary.c_str()) == 0 ? 0 : errno;
    const int fd =
        ::open(temporary.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = removal != 0 && removal != ENOENT ? removal : errno;
        return WriteResult::Failed(temporary + " cannot be made (" + std::strerror(error) + ")");
    }
    const std::string text = FormatRegistryFile(keys_);
    // A file that the next start would refuse as too large is not written at all.
    int error = int64_t(text.size()) > kMaxFileSize ? EFBIG : WriteAll(fd, text);
    struct stat info {};
    if (error == 0 && ::fstat(fd, &info) != 0) error = errno;
    if (error == 0) error = RenameOver(temporary, target);
    if (error != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return WriteResult::Failed(std::strerror(error));
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    WatchFileRead(fd_, info);
    Remember(info);
    end_ = rewrittenSize_ = int64_t(text.size());
    endsLine_ = true;
    writeError_ = 0;
    syncPending_ = false;  // the rename put it on the disk with what was appended before
    return WriteResult::Written();
}

void RegistryFile::Unreadable(const std::string& reason, Kept kept) {
    const std::string target = FileToReplace(path_);
    const std::string aside = UnusedBrokenName(target);
    const std::string unread = "The settings file " + path_ + " could not be read (" + reason + ").";
    if (::rename(target.c_str(), aside.c_str()) == 0) {
        Tell(unread + " It has been kept as " + aside +
             (kept == Kept::ReadableLines ? ", and Vesk Ticker goes on with the settings it could read."
                                          : ", and Vesk Ticker starts with its default settings."));
        return;
    }
    mayWrite_ = false;
    Tell(unread + " It could not be moved aside either (" + std::strerror(errno) +
         "), so Vesk Ticker leaves it as it is and does not save changes to its settings.");
    // What stays there is not read again and again.
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) return;
    Remember(info);
    end_ = info.st_size;
}

void RegistryFile::Tell(const std::string& problem) {
    if (report_) {
        report_(problem);
    } else {
        loadProblem_ = loadProblem_ ? *loadProblem_ + "\n\n" + problem : problem;
    }
}
