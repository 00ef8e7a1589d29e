// Loading a key set table on POSIX: permission bits, and access and change times that a load leaves as they were.
#include "key_set_table.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "key_set_writer.h"
#include "temp_dir.h"

namespace {

TEST(KeySetFile, ReadOnlyFileLoadsAndIsLeftUntouched)
{
    key_set_table = {};
    temp_dir dir;
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 0, 10004}};
    const std::string bytes = key_set_bytes(image);
    const std::string path = dir.write("locked.set", bytes);
    // Times far in the past, so that a read that moved the access time would show.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old_times, 0), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    EXPECT_EQ(load_key_set(path.c_str()), 1);
    EXPECT_EQ(key_set_table.bindings[0].value, 10004);

    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(read_file(path), bytes);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

}  // namespace
