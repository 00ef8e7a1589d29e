// The read-only rule on POSIX: permission bits, the system's own answer for the user, and the mount.
#include "read_only_rule.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Whether the user running the program may write the file open on
// descriptor, asked without opening it for writing; when not, reason is the
// system's why. Writing to a device is allowed on a read-only mount, so only
// a stored file asks the mount.
bool may_write(int descriptor, const char* file_name, const struct stat& opened, int& reason)
{
    if (S_ISREG(opened.st_mode)) {
        struct statvfs mount {};
        if (fstatvfs(descriptor, &mount) != 0) {
            reason = errno;
            return false;
        }
        if ((mount.f_flag & ST_RDONLY) != 0) {
            reason = EROFS;
            return false;
        }
    }
#ifdef AT_EMPTY_PATH
    // The open file itself, where the system can be asked about a descriptor.
    if (faccessat(descriptor, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOENT) {
        reason = errno;
        return false;
    }
#endif
    // Asked by name, the answer counts only if the name still leads to the
    // file that was opened.
    if (faccessat(AT_FDCWD, file_name, W_OK, AT_EACCESS) != 0) {
        reason = errno;
        return false;
    }
    struct stat named {};
    reason = ENOENT;  // the name leads elsewhere now
    return stat(file_name, &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

}  // namespace

opened_file_status status_of_opened_file(std::intptr_t file, const char* file_name)
{
    const int descriptor = static_cast<int>(file);
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return {false, true, errno};
    const bool stored = S_ISREG(status.st_mode);
    int reason = EACCES;  // no write permission bit at all
    const bool read_only =
        (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || !may_write(descriptor, file_name, status, reason);
    return {stored, read_only, read_only ? reason : 0};
}
