/*
 * Checks a FileTable of numbered record files rooted in a fresh temporary folder, driving it only
 * through its public calls and then inspecting the disk with plain streams and POSIX calls.
 * Records are fixed at 50 bytes and numbered from 1, so record n starts at byte (n - 1) × 50. Each
 * test builds its own files and compares every result against kDone or the error number FileTable
 * reports. Tests that depend on permissions switch the thread's filesystem identity away from root
 * first, because root ignores permission bits.
 */
#include "platform/core/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// Lets gtest print a failed comparison as "done" or as "error N" instead of raw bytes.
void PrintTo(const FileResult& result, std::ostream* out) {
    *out << (result.Failed() ? "error " + std::to_string(int(result.Error())) : std::string("done"));
}

namespace {

constexpr int kRecordLength = 50;
// A default-constructed result is what every successful call is compared against.
const FileResult kDone;

FileResult Error(int number) { return FileError(number); }

// Pads with spaces to a full record, so it differs from the zero bytes FileTable pads with.
std::string Record(const std::string& text) {
    std::string record(kRecordLength, ' ');
    record.replace(0, text.size(), text);
    return record;
}

// Permission bits do not stop root; this thread checks files as an ordinary user meanwhile.
class AsOrdinaryUser {
public:
    // setfsuid changes only the identity used for file checks, and only on this thread, so the
    // rest of the process stays root.
    AsOrdinaryUser() {
        if (geteuid() == 0) setfsuid(65534);
    }
    ~AsOrdinaryUser() {
        if (geteuid() == 0) setfsuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
};

class FilesTest : public ::testing::Test {
protected:
    // folder_ is declared before files_, so the folder exists before its path is handed to the
    // table.
    FilesTest() : files_(folder_.path().toStdString()) {}
    // Gives back owner access to a folder a test made read-only, so QTemporaryDir can still delete
    // it afterwards.
    ~FilesTest() override { chmod(folder_.path().toStdString().c_str(), 0700); }

    std::string PathOf(const std::string& name) const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

    void WriteFile(const std::string& name, const std::string& content) const {
        std::ofstream(PathOf(name), std::ios::binary) << content;
    }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::string GetRecord(int16_t number, int32_t record) {
        // Prefilled with 'x', so a Get that leaves any byte unwritten shows up in the comparison.
        std::string buffer(kRecordLength, 'x');
        EXPECT_EQ(files_.Get(number, record, buffer), kDone);
        return buffer;
    }

    QTemporaryDir folder_;
    FileTable files_;
};

TEST_F(FilesTest, RecordsWrittenUnderOneNumberAreReadUnderAnother) {
    ASSERT_EQ(files_.Open("stockdata.std", 1, kRecordLength), kDone);
    ASSERT_EQ(files_.Open("stockdata.std", 2, kRecordLength), kDone);
    for (int32_t n = 1; n <= 3; ++n) {
        ASSERT_EQ(files_.Put(1, n, Record("SYM" + std::to_string(n))), kDone);
    }
    // 3 records × 50 bytes = 150, which the second number sees because both numbers share one
    // file.
    EXPECT_EQ(files_.LOF(2), 3 * kRecordLength);
    EXPECT_EQ(GetRecord(2, 2), Record("SYM2"));
    // Offset 100 is where record 3 begins.
    EXPECT_EQ(ReadFile("stockdata.std").substr(100), Record("SYM3"));
}

TEST_F(FilesTest, ShortRecordIsPaddedWithZeroBytesAndLongOneRefused) {
    ASSERT_EQ(files_.Open("stockdata.std", 1, kRecordLength), kDone);
    ASSERT_EQ(files_.Put(1, 2, std::string("IBM")), kDone);
    // Writing record 2 into an empty file fills the gap before it with 50 zero bytes, and pads
    // "IBM" with 47 more.
    EXPECT_EQ(ReadFile("stockdata.std"), std::string(50, '\0') + "IBM" + std::string(47, '\0'));
    EXPECT_EQ(files_.Put(1, 1, std::string(51, 'A')), Error(59));
    std::string tooLong(51, ' ');
    EXPECT_EQ(files_.Get(1, 1, tooLong), Error(59));
}

TEST_F(FilesTest, OnlyWholeRecordsCountAndReadingPastTheEndGivesZeroBytes) {
    struct Case {
        size_t size;
        int32_t pastTheEnd;  // the first record not wholly in the file
    };
    for (const Case c : {Case{100, 3}, Case{149, 3}, Case{0, 1}}) {
        std::string content;
        // Each 50-byte record holds a single letter: bytes 0–49 are 'A', 50–99 'B', 100 and later
        // 'C'.
        for (size_t i = 0; i < c.size; ++i) content += static_cast<char>('A' + i / kRecordLength);
        WriteFile("stockdata.std", content);
        ASSERT_EQ(files_.Open("stockdata.std", 1, kRecordLength), kDone);
        // For 149 bytes, 149 / 50 = 2 whole records, so record 3 is the first one past the end.
        EXPECT_EQ(files_.LOF(1) / kRecordLength, c.pastTheEnd - 1) << c.size;
        if (c.size > 0) {
            EXPECT_EQ(GetRecord(1, 2), std::string(50, 'B')) << c.size;
        }
        // For 149 bytes the tail is 49 'C's, read back with one zero byte after it; for 100 or 0
        // bytes the tail is empty and the record reads as 50 zero bytes.
        const std::string tail = content.substr(std::min(content.size(), size_t{100}));
        EXPECT_EQ(GetRecord(1, c.pastTheEnd), tail + std::string(50 - tail.size(), '\0'))
            << c.size;
        // Frees number 1 for the next case.
        files_.CloseAll();
    }
}

TEST_F(FilesTest, MissingFileInRandomModeIsCreatedEmpty) {
    ASSERT_EQ(files_.Open("stockdata.std", 1, kRecordLength), kDone);
    EXPECT_EQ(files_.FileLen("stockdata.std"), 0);
    EXPECT_EQ(files_.LOF(1), 0);
}

TEST_F(FilesTest, FreeFileGivesTheLowestNumberNotOpen) {
    EXPECT_EQ(files_.FreeFile(), 1);
    for (int16_t n = 1; n <= 3; ++n) {
        ASSERT_EQ(files_.Open("f", n, 10), kDone);
    }
    EXPECT_EQ(files_.FreeFile(), 4);
    EXPECT_EQ(files_.Close(2), kDone);
    EXPECT_EQ(files_.FreeFile(), 2);
    files_.CloseAll();
    EXPECT_EQ(files_.FreeFile(), 1);
    // A closed number reports a length of -1 rather than 0.
    EXPECT_EQ(files_.LOF(3), -1);
}

TEST_F(FilesTest, EveryNumberTakenLeavesNoFreeFile) {
    // The same name may be open under all 255 numbers at once.
    for (int16_t n = 1; n <= 255; ++n) {
        ASSERT_EQ(files_.Open("f", n, 10), kDone);
    }
    EXPECT_EQ(files_.FreeFile(), 0);
}

TEST_F(FilesTest, FailuresGiveTheClassicErrorNumbers) {
    WriteFile("data", "0123456789");
    ASSERT_EQ(files_.Open("data", 1, 10), kDone);
    ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(PathOf("pipe").c_str(), 0644), 0);
    std::string record(10, ' ');
    // Every open case uses number 3, which is free, so only the name or the record length can
    // cause the failure.
    const auto open = [&](std::string_view name, int recordLength) { return files_.Open(name, 3, recordLength); };

    struct Case {
        const char* what;
        std::function<FileResult()> call;
        int expected;
    };
    const Case cases[] = {
        {"in a missing folder", [&] { return open("no/f", 50); }, 76},
        {"under a file", [&] { return open("data/f", 50); }, 76},
        {"on a folder", [&] { return open("folder", 50); }, 75},
        {"on a pipe", [&] { return open("pipe", 50); }, 75},
        {"empty name", [&] { return open("", 50); }, 64},
        {"name too long", [&] { return open(std::string(300, 'n'), 50); }, 64},
        {"number 0", [&] { return files_.Open("f", 0, 50); }, 52},
        {"number 256", [&] { return files_.Open("f", 256, 50); }, 52},
        {"number in use", [&] { return files_.Open("other", 1, 50); }, 55},
        {"record length 0", [&] { return open("f", 0); }, 59},
        {"get unopened", [&] { return files_.Get(9, 1, record); }, 52},
        {"put unopened", [&] { return files_.Put(9, 1, record); }, 52},
        {"close unopened", [&] { return files_.Close(9); }, 52},
        {"get record 0", [&] { return files_.Get(1, 0, record); }, 63},
        {"put record -1", [&] { return files_.Put(1, -1, record); }, 63},
        {"chdir to a missing folder", [&] { return files_.ChDir("no"); }, 76},
        {"replace a folder", [&] { return files_.ReplaceContents("folder", record); }, 75},
        {"replace a pipe", [&] { return files_.ReplaceContents("pipe", record); }, 75},
        {"replace in a missing folder", [&] { return files_.ReplaceContents("no/f", record); }, 76},
    };
    // After the table, checks that the failed ChDir left the current directory unchanged and that
    // the pipe was never replaced.
    for (const Case& c : cases) EXPECT_EQ(c.call(), Error(c.expected)) << c.what;
    EXPECT_EQ(files_.CurDir(), folder_.path().toStdString());
    struct stat info {};
    ASSERT_EQ(lstat(PathOf("pipe").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));  // a pipe is neither opened nor replaced
}

TEST_F(FilesTest, ReadOnlyFileOpensInRandomModeForReadingOnly) {
    WriteFile("stockdata.std", Record("IBM"));
    // The folder must be searchable by the ordinary user, because the temporary folder starts out
    // accessible to its owner only.
    ASSERT_EQ(chmod(PathOf("stockdata.std").c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder_.path().toStdString().c_str(), 0755), 0);
    AsOrdinaryUser ordinary;
    ASSERT_EQ(files_.Open("stockdata.std", 1, kRecordLength), kDone);
    EXPECT_EQ(GetRecord(1, 1), Record("IBM"));
    // The open still succeeds, but only for reading, so a write fails.
    EXPECT_EQ(files_.Put(1, 1, Record("MSFT")), Error(75));
}

TEST_F(FilesTest, NothingCanBeCreatedInAReadOnlyFolder) {
    ASSERT_EQ(chmod(folder_.path().toStdString().c_str(), 0555), 0);
    AsOrdinaryUser ordinary;
    EXPECT_EQ(files_.Open("stockdata.std", 1, kRecordLength), Error(75));
    // The failed open must not leave an empty file behind.
    EXPECT_EQ(files_.FileLen("stockdata.std"), -1);
}

TEST_F(FilesTest, NamesResolveAgainstTheCurrentDirectory) {
    ASSERT_EQ(mkdir(PathOf("program").c_str(), 0755), 0);
    WriteFile("program/stockdata.std", Record("IBM"));
    ASSERT_EQ(files_.ChDir("program"), kDone);
    EXPECT_EQ(files_.CurDir(), PathOf("program"));
    // Relative names resolve against the current directory, while absolute ones pass through as
    // they are.
    EXPECT_EQ(files_.Resolve("chart.gif"), PathOf("program/chart.gif"));
    EXPECT_EQ(files_.Resolve("/tmp/x"), "/tmp/x");
    EXPECT_EQ(files_.FileLen("stockdata.std"), 50);
    EXPECT_EQ(files_.FileLen(PathOf("program/stockdata.std")), 50);
    // A folder is not counted as a file, so its length is -1.
    EXPECT_EQ(files_.FileLen("program"), -1);
}

TEST_F(FilesTest, ReplacedContentTakesTheOldModeAndLeavesNoTemporaryFile) {
    WriteFile("stockdata.std", Record("OLD"));
    ASSERT_EQ(chmod(PathOf("stockdata.std").c_str(), 0640), 0);
    EXPECT_EQ(files_.ReplaceContents("stockdata.std", Record("NEW")), kDone);
    EXPECT_EQ(ReadFile("stockdata.std"), Record("NEW"));
    // The replacement goes through a ".new" file next to the target, and that file must be gone
    // once the call returns.
    EXPECT_EQ(files_.FileLen("stockdata.std.new"), -1);
    struct stat info {};
    ASSERT_EQ(stat(PathOf("stockdata.std").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A list kept elsewhere and linked into the folder stays linked: its target, even one that
// is not there yet, gets the new content.
TEST_F(FilesTest, ReplacingThroughASymbolicLinkWritesItsTarget) {
    ASSERT_EQ(mkdir(PathOf("elsewhere").c_str(), 0755), 0);
    for (const bool targetExists : {true, false}) {
        const std::string target = PathOf(targetExists ? "elsewhere/list" : "elsewhere/new-list");
        if (targetExists) WriteFile("elsewhere/list", Record("OLD"));
        // Removes the link made by the previous pass; on the first pass there is nothing to remove
        // and the failure is ignored.
        unlink(PathOf("stockdata.std").c_str());
        ASSERT_EQ(symlink(target.c_str(), PathOf("stockdata.std").c_str()), 0);
        EXPECT_EQ(files_.ReplaceContents("stockdata.std", Record("NEW")), kDone) << targetExists;
        struct stat info {};
        ASSERT_EQ(lstat(PathOf("stockdata.std").c_str(), &info), 0);
        // lstat inspects the link itself, which shows the link was written through and not
        // replaced by a regular file.
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << targetExists;
        EXPECT_EQ(ReadFile(targetExists ? "elsewhere/list" : "elsewhere/new-list"), Record("NEW"));
    }
}

}  // namespace
