// Fixtures for the optctl tests: an executable of many gigabytes that is all holes but a few pieces.
#pragma once

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// Huge enough that reading it all would take far longer than any test waits.
inline constexpr off_t sparse_file_size = off_t{64} << 30;

// Writes path as sparse_file_size bytes of holes with each piece's bytes at
// its offset. A failure is a test failure; callers ASSERT_NO_FATAL_FAILURE.
void write_sparse_file(const std::string& path, const std::vector<std::pair<off_t, std::string>>& pieces);
