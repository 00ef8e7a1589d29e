// The option block's file on POSIX: 64-bit offsets, positioned reads and writes, every result checked.
#include "block_file.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "read_only_rule.h"
#include "standard_descriptors.h"

static_assert(sizeof(off_t) >= 8, "executables over 4 GiB need 64-bit file offsets");

block_file open_block_file(const std::string& path, block_file_mode mode, open_refusal* refused, int* system_error)
{
    open_refusal unused = open_refusal::none;
    open_refusal& why = refused != nullptr ? *refused : unused;
    int unused_error = 0;
    int& reason = system_error != nullptr ? *system_error : unused_error;
    why = open_refusal::cannot_open;
    reason = 0;
    // Not blocking, so that naming a FIFO or a device cannot hang the run.
    const int flags = (mode == block_file_mode::read_write ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int file = above_standard_descriptors(open(path.c_str(), flags));
    if (file < 0) {
        reason = errno;
        // A folder opens for reading only; for writing it is refused as what it is.
        if (errno == EISDIR)
            why = open_refusal::not_a_file;
        // A read-only mount or a file without write permission refuses the
        // open itself, for a user who may not write it.
        if (mode == block_file_mode::read_write && (errno == EROFS || errno == EACCES || errno == EPERM)) {
            const int readable =
                above_standard_descriptors(open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
            if (readable >= 0) {
                why = open_refusal::read_only;
                close(readable);
            }
        }
        return no_block_file;
    }
    // A device or a folder opens, to be found too short like any file
    // without the block.
    struct stat status {};
    const bool has_status = fstat(file, &status) == 0;
    if (has_status && S_ISFIFO(status.st_mode))
        why = open_refusal::not_a_file;
    if (!has_status || S_ISFIFO(status.st_mode)) {
        reason = has_status ? 0 : errno;
        close(file);
        return no_block_file;
    }
    if (mode == block_file_mode::read_write && status_of_opened_file(file, path.c_str()).read_only) {
        why = open_refusal::read_only;
        close(file);
        return no_block_file;
    }
    why = open_refusal::none;
    return file;
}

namespace {

int descriptor_of(block_file file)
{
    return static_cast<int>(file);
}

}  // namespace

bool block_file_is_regular(block_file file)
{
    struct stat status{};
    return fstat(descriptor_of(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool block_file_length(block_file file, std::int64_t& length)
{
    struct stat status{};
    if (fstat(descriptor_of(file), &status) != 0)
        return false;
    length = status.st_size;
    return true;
}

std::size_t read_block_file(block_file file, std::int64_t offset, std::span<std::uint8_t> into)
{
    std::size_t count = 0;
    while (count < into.size()) {
        const ssize_t got = pread(descriptor_of(file), into.data() + count, into.size() - count,
                                  static_cast<off_t>(offset) + static_cast<off_t>(count));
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

bool write_block_file(block_file file, std::int64_t offset, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = pwrite(descriptor_of(file), bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

bool block_file_has_name(block_file file, const std::string& path)
{
    struct stat opened{}, named{};
    return fstat(descriptor_of(file), &opened) == 0 && stat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A record lock rather than flock: it is the one POSIX defines, and the one
// that NFS carries to the server, so that runs on two machines exclude each
// other too. Its catch, that closing any descriptor of the file lets go of
// it, cannot bite: the save holds this one descriptor only.
//
// F_SETLKW could wait forever on a process that is stuck while holding the
// lock, so the lock is tried again and again for a bounded time instead. A
// second save waits out the first this way, which takes well under a second.
lock_result lock_block_file(block_file file, bool (*stop_waiting)())
{
    constexpr int tries = 100;
    constexpr long pause_ns = 20'000'000;  // 2 seconds in all
    struct flock whole_file{};
    whole_file.l_type = F_WRLCK;
    whole_file.l_whence = SEEK_SET;
    whole_file.l_start = 0;
    whole_file.l_len = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (fcntl(descriptor_of(file), F_SETLK, &whole_file) == 0)
            return lock_result::locked;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)
            return lock_result::locked;
        if (errno != EACCES && errno != EAGAIN && errno != EINTR)
            return lock_result::held_by_other;
        if (stop_waiting())
            return lock_result::stopped;
        const timespec pause{0, pause_ns};
        nanosleep(&pause, nullptr);
    }
    return lock_result::held_by_other;
}

// F_GETLK asks only, and needs no descriptor open for writing.
lock_result probe_block_file_lock(block_file file, bool (*stop_waiting)())
{
    constexpr int tries = 100;
    constexpr long pause_ns = 20'000'000;  // the same 2 seconds as lock_block_file waits
    for (int attempt = 0; attempt < tries; ++attempt) {
        struct flock whole_file{};
        whole_file.l_type = F_WRLCK;
        whole_file.l_whence = SEEK_SET;
        whole_file.l_start = 0;
        whole_file.l_len = 0;
        if (fcntl(descriptor_of(file), F_GETLK, &whole_file) != 0 && errno != EINTR)
            return lock_result::locked;  // a file system without locks, as lock_block_file has it
        if (whole_file.l_type == F_UNLCK)
            return lock_result::locked;
        if (stop_waiting())
            return lock_result::stopped;
        const timespec pause{0, pause_ns};
        nanosleep(&pause, nullptr);
    }
    return lock_result::held_by_other;
}

bool size_limit_reaches(std::int64_t end)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    return static_cast<std::uint64_t>(end) <= static_cast<std::uint64_t>(limit.rlim_cur);
}

bool flush_block_file(block_file file)
{
    int result = 0;
    do
        result = fsync(descriptor_of(file));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool close_block_file(block_file file)
{
    return close(descriptor_of(file)) == 0;
}
