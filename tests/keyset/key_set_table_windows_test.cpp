// Loading a key set table on Windows: the read-only attribute, and the time stamps that a load leaves as they were.
#include "key_set_table.h"

#include <gtest/gtest.h>

#include "key_set_writer.h"
#include "temp_dir.h"
#include "windows_files.h"

namespace {

TEST(KeySetFile, ReadOnlyFileLoadsAndIsLeftUntouched)
{
    key_set_table = {};
    temp_dir dir;
    key_set_image image;
    image.bindings = {{0x3B00, 0, 0, 0, 10004}};
    const std::string bytes = key_set_bytes(image);
    const std::string path = dir.write("locked.set", bytes);
    ASSERT_TRUE(set_old_times(path));
    ASSERT_TRUE(set_read_only(path, true));
    const file_facts before = facts_of(path);
    ASSERT_TRUE(before.known);

    EXPECT_EQ(load_key_set(path.c_str()), 1);
    EXPECT_EQ(key_set_table.bindings[0].value, 10004);

    const file_facts after = facts_of(path);
    EXPECT_EQ(read_file(path), bytes);
    EXPECT_EQ(after.attributes, before.attributes);
    EXPECT_EQ(after.written, before.written);
    // Wine moves the access time on every read, whatever the handle asked for.
    if (!running_under_wine()) {
        EXPECT_EQ(after.accessed, before.accessed);
    }
}

}  // namespace
