// Opening the user's files on POSIX so that reading them leaves every time stamp as it was.
#include "untouched_open.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

std::FILE* open_stream(const char* file_name, int flags, const char* stream_mode)
{
    int fd = -1;
#ifdef O_NOATIME
    fd = open(file_name, flags | O_NOCTTY | O_NOATIME);
#endif
    // Anyone but the owner is refused O_NOATIME, and opens the ordinary way.
    if (fd < 0)
        fd = open(file_name, flags | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, stream_mode);
    if (file == nullptr)
        close(fd);
    return file;
}

}  // namespace

std::FILE* open_table_untouched(const char* file_name)
{
    return open_stream(file_name, O_RDONLY, "rb");
}

namespace {

// Whether the user running bindlist may write the file open on descriptor,
// as the system itself decides it (ACLs, the superuser, an immutable file, a
// read-only mount), asked without opening the file for writing: a close
// after writing would tell file watchers and backup tools that it changed.
bool may_write(int descriptor, const char* file_name, const struct stat& opened)
{
    struct statvfs mount {};
    if (fstatvfs(descriptor, &mount) != 0 || (mount.f_flag & ST_RDONLY) != 0)
        return false;
#ifdef AT_EMPTY_PATH
    // The open file itself, where the system can be asked about a descriptor.
    if (faccessat(descriptor, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOENT)
        return false;
#endif
    // Asked by name, the answer counts only if the name still leads to the
    // file that was opened.
    if (faccessat(AT_FDCWD, file_name, W_OK, AT_EACCESS) != 0)
        return false;
    struct stat named {};
    return stat(file_name, &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

std::FILE* open_single_key_untouched(const char* file_name)
{
    // Not blocking, so that opening a FIFO does not wait for a writer.
    std::FILE* file = open_stream(file_name, O_RDONLY | O_NONBLOCK, "r");
    if (file == nullptr)
        return nullptr;
    // No write bit at all is read-only even for the superuser, whom the
    // system would let write.
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) ||
        (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || !may_write(fileno(file), file_name, status)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
