// A file of many gigabytes that is all holes but a few pieces, and reading a piece of it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Huge enough that reading it all would take far longer than any test waits.
inline constexpr std::int64_t sparse_file_size = std::int64_t{64} << 30;

// Writes path as sparse_file_size bytes of holes with each piece's bytes at
// its offset. A failure is a test failure; callers ASSERT_NO_FATAL_FAILURE.
void write_sparse_file(const std::string& path, const std::vector<std::pair<std::int64_t, std::string>>& pieces);

// Up to count bytes of path from offset on; fewer where the file ends or cannot be read.
std::string read_at(const std::string& path, std::int64_t offset, std::size_t count);
