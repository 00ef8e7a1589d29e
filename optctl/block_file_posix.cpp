// The option block's file on POSIX: 64-bit offsets, positioned reads and writes, every result checked.
#include "block_file.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "read_only_rule.h"
#include "standard_descriptors.h"
#include "visible_text.h"

static_assert(sizeof(off_t) >= 8, "executables over 4 GiB need 64-bit file offsets");

block_file open_block_file(const std::string& path, block_file_mode mode)
{
    // Not blocking, so that naming a FIFO or a device cannot hang the run.
    const int flags = (mode == block_file_mode::read_write ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int file = above_standard_descriptors(open(path.c_str(), flags));
    if (file < 0)
        return no_block_file;
    // A FIFO holds no executable, only what some program may write into it
    // next; it is refused as one that cannot be opened, saying why. A device
    // or a folder opens, to be found too short like any file without the
    // block.
    struct stat status {};
    const bool has_status = fstat(file, &status) == 0;
    if (has_status && S_ISFIFO(status.st_mode)) {
        std::fputs("optctl: ", stderr);
        put_outside_text(stderr, path.data(), path.size());
        std::fputs(": not a regular file\n", stderr);
    }
    if (!has_status || S_ISFIFO(status.st_mode)) {
        close(file);
        return no_block_file;
    }
    if (mode == block_file_mode::read_write && status_of_opened_file(file, path.c_str()).read_only) {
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

// A record lock rather than flock: it is the one POSIX defines, and the one
// that NFS carries to the server, so that runs on two machines exclude each
// other too. Its catch, that closing any descriptor of the file lets go of
// it, cannot bite: the save holds this one descriptor only.
//
// F_SETLKW could wait forever on a process that is stuck while holding the
// lock, so the lock is tried again and again for a bounded time instead. A
// second save waits out the first this way, which takes well under a second.
bool lock_block_file(block_file handle)
{
    constexpr int tries = 100;
    constexpr long pause_ns = 20'000'000;  // 2 seconds in all
    struct flock whole_file{};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    whole_file.l_start = 0;
    whole_file.l_len = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (fcntl(static_cast<int>(handle), F_SETLK, &whole_file) == 0)
            return true;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return true;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR)
            return false;
        const timespec pause{0, pause_ns};
        nanosleep(&pause, nullptr);
    }
    return false;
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
