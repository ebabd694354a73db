#pragma once
// The program's file numbers and its files on disk, opened for record access, with failures
// as the classic run-time error numbers.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

enum class FileError : int16_t {
    BadFileNameOrNumber = 52,
    FileNotFound = 53,
    BadFileMode = 54,
    FileAlreadyOpen = 55,
    DeviceIoError = 57,
    BadRecordLength = 59,
    InputPastEndOfFile = 62,
    BadRecordNumber = 63,
    BadFileName = 64,
    TooManyFiles = 67,
    DeviceUnavailable = 68,
    DiskNotReady = 71,
    PathFileAccessError = 75,
    PathNotFound = 76,
};

// What a file operation came to: done, or failed with an error.
class [[nodiscard]] FileResult {
public:
    FileResult() = default;
    FileResult(FileError error) : failed_(true), error_(error) {}  // a failure converts

    bool Failed() const { return failed_; }
    // Only meaningful when Failed().
    FileError Error() const { return error_; }
    bool operator==(const FileResult&) const = default;

private:
    bool failed_ = false;
    FileError error_ = FileError::DeviceIoError;
};

class OpenFile;

class FileTable {
public:
    // Relative names resolve against currentDirectory, which ChDir changes.
    explicit FileTable(std::string currentDirectory);
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // PathNotFound when the folder does not exist; the current directory then stays as it was.
    FileResult ChDir(std::string_view directory);
    const std::string& CurDir() const;

    // The lowest file number (1 ... 255) that is not open; 0 when all are taken.
    int16_t FreeFile() const;
    // Opens a regular file for reading and writing records, creating it when missing; one
    // that may only be read is opened read-only, so that it can still be read.
    FileResult Open(std::string_view name, int16_t fileNumber, int recordLength);
    FileResult Close(int16_t fileNumber);
    void CloseAll();

    // Records count from 1; a record may be shorter than the record length (a short Put is
    // padded with zero bytes), never longer. A short or missing record reads as zero bytes.
    FileResult Get(int16_t fileNumber, int32_t recordNumber, std::span<char> record);
    // The record reaches the file before Put returns.
    FileResult Put(int16_t fileNumber, int32_t recordNumber, std::span<const char> record);
    // Length of an open file in bytes, or -1 when the number is not open.
    int64_t LOF(int16_t fileNumber) const;

    // Length in bytes, or -1 when the file does not exist.
    int64_t FileLen(std::string_view name) const;
    // Writes bytes beside the file and puts them in its place in one step, so that the old
    // content stays whole until the new is on the disk. A symbolic link stays and its target
    // gets the bytes; a file that is not a regular one is never replaced.
    FileResult ReplaceContents(std::string_view name, std::span<const char> bytes);
    // A file without any write bit, which is kept as it is whoever runs.
    bool IsReadOnly(std::string_view name) const;
    // The words for what made the last failed operation fail ("Permission denied"); empty
    // when the failure had no such cause.
    const std::string& ErrorCause() const { return errorCause_; }

    std::string Resolve(std::string_view name) const;

private:
    // Keeps the cause of an errno in words and gives the error it maps to; 0 gives success.
    FileResult Failed(int error, const std::string& path);
    // The same with the error given.
    FileResult Failed(int error, const std::string& path, FileError number);
    // A failure with no errno behind it, and its cause in words.
    FileResult Refused(FileError number, std::string cause);

    std::string currentDirectory_;
    std::string errorCause_;
    std::map<int16_t, std::unique_ptr<OpenFile>> open_;
};
