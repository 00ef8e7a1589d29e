// Fixtures for the optctl tests: an executable of many gigabytes that is all holes but a few pieces.
#include "sparse_file_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

void write_sparse_file(const std::string& path, const std::vector<std::pair<off_t, std::string>>& pieces)
{
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0) << path;
    EXPECT_EQ(ftruncate(file, sparse_file_size), 0);
    for (const auto& [offset, bytes] : pieces)
        EXPECT_EQ(pwrite(file, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(close(file), 0);
}
