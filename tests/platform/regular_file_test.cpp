/*
 * Checks ReadWholeFile, which takes a path and a byte limit and returns a WholeFile holding either
 * the bytes or a ReadFailure, against each kind of entry that can sit at the path. One temporary
 * folder serves every case, and each case first clears what the previous one left there.
 */
#include "platform/core/regular_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

// The byte cap passed to ReadWholeFile; the "at the limit" case writes exactly this many bytes and
// expects all of them back, so a file of exactly the limit is accepted.
constexpr int64_t kLimit = 1000;

// Whatever lies at the path, a whole read never waits, and what is no regular file or is past
// the limit is not read at all.
TEST(RegularFileTest, AWholeReadTakesOnlyARegularFileWithinItsLimit) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("file").toStdString();
    struct Case {
        const char* what;
        std::function<void()> make;
        std::optional<ReadFailure> failure;
        size_t bytes;
    };
    const Case cases[] = {
        {"missing", [] {}, ReadFailure::Missing, 0},
        {"in a missing folder", [&] { ASSERT_EQ(::symlink("no/file", path.c_str()), 0); }, ReadFailure::Missing, 0},
        {"at the limit", [&] { std::ofstream(path) << std::string(kLimit, 'x'); }, std::nullopt, kLimit},
        {"empty", [&] { std::ofstream{path}; }, std::nullopt, 0},
        {"a sparse file far past the limit",
         [&] {
             std::ofstream{path};
             // Growing the empty file to 1 << 30 bytes gives it a size far past kLimit without
             // writing its contents, so TooLarge has to come from the size alone.
             ASSERT_EQ(::truncate(path.c_str(), 1 << 30), 0);
         },
         ReadFailure::TooLarge, 0},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, ReadFailure::NotRegular, 0},
        {"a folder", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }, ReadFailure::NotRegular, 0},
        {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }, ReadFailure::NotRegular, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(path.c_str());
        ::rmdir(path.c_str());
        // The unlink and rmdir above clear whatever the previous case left, whether file, link,
        // pipe or folder; whichever call does not fit the entry simply fails and is ignored.
        c.make();
        const WholeFile file = ReadWholeFile(path, kLimit);
        EXPECT_EQ(file.failure, c.failure);
        EXPECT_EQ(file.bytes.size(), c.bytes);
    }
}

}  // namespace
