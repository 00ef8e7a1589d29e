// The few file calls the option block needs, behind one small interface so that another platform can supply its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

enum class block_file_mode { read_only, read_write };

// A handle to the opened file, or -1. A file without any write permission bit
// is read-only for everyone, the superuser included, and is refused for
// read_write.
int open_block_file(const std::string& path, block_file_mode mode);

bool block_file_length(int file, std::int64_t& length);

// Reads up to into.size() bytes from offset; gives the count read, 0 on an error.
std::size_t read_block_file(int file, std::int64_t offset, std::span<std::uint8_t> into);

// Writes all of bytes at offset; false when any of them could not be written.
bool write_block_file(int file, std::int64_t offset, std::span<const std::uint8_t> bytes);

// Waits until what was written is on the storage device; false when the
// system reports that it may not be.
bool flush_block_file(int file);

// False when the system reports that data written may have been lost.
bool close_block_file(int file);
