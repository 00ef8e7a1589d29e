// A sparse file on POSIX: a file truncated to its size, with pieces written into it.
#include "sparse_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

// ASSERT_GE returns from the function when the open fails, so no later step runs on a bad
// descriptor.
void write_sparse_file(const std::string& path, const std::vector<std::pair<std::int64_t, std::string>>& pieces)
{
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0) << path;
    // Growing the emptied file this way stores no data; the unwritten ranges read back as zeros.
    EXPECT_EQ(ftruncate(file, sparse_file_size), 0);
    for (const auto& [offset, bytes] : pieces)
        EXPECT_EQ(pwrite(file, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(close(file), 0);
}

std::string read_at(const std::string& path, std::int64_t offset, std::size_t count)
{
    std::string bytes(count, '\0');
    const int file = open(path.c_str(), O_RDONLY);
    const ssize_t got = file < 0 ? 0 : pread(file, bytes.data(), count, offset);
    if (file >= 0)
        close(file);
    // Cut to what was read: 100 bytes asked for 10 before the end give 10.
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}
