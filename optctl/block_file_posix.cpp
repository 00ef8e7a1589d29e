// The option block's file on POSIX: 64-bit offsets, positioned reads and writes, every result checked.
#include "block_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static_assert(sizeof(off_t) >= 8, "executables over 4 GiB need 64-bit file offsets");

block_file open_block_file(const std::string& path, block_file_mode mode)
{
    // Not blocking, so that naming a FIFO or a device cannot hang the run;
    // such files have no length and are then refused like any short file.
    const int flags = (mode == block_file_mode::read_write ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int file = open(path.c_str(), flags);
    if (file < 0)
        return no_block_file;
    if (mode == block_file_mode::read_only)
        return file;
    struct stat status{};
    if (fstat(file, &status) != 0 || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        close(file);
        return no_block_file;
    }
    return file;
}

bool block_file_length(block_file handle, std::int64_t& length)
{
    const int file = static_cast<int>(handle);
    struct stat status{};
    if (fstat(file, &status) != 0)
        return false;
    length = status.st_size;
    return true;
}

std::size_t read_block_file(block_file handle, std::int64_t offset, std::span<std::uint8_t> into)
{
    const int file = static_cast<int>(handle);
    std::size_t count = 0;
    while (count < into.size()) {
        const ssize_t got = pread(file, into.data() + count, into.size() - count, static_cast<off_t>(offset) + static_cast<off_t>(count));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        count += static_cast<std::size_t>(got);
    }
    return count;
}

bool write_block_file(block_file handle, std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    const int file = static_cast<int>(handle);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = pwrite(file, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool flush_block_file(block_file handle)
{
    int result = 0;
    do
        result = fsync(static_cast<int>(handle));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool close_block_file(block_file handle)
{
    return close(static_cast<int>(handle)) == 0;
}
