// Making a file read-only on POSIX: its write permission bits.
#include "read_only.h"

#include <sys/stat.h>

bool set_read_only(const std::string& path, bool read_only)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return false;
    const mode_t permissions = status.st_mode & 07777;
    const mode_t wanted = read_only ? permissions & ~static_cast<mode_t>(0222) : permissions | S_IWUSR;
    return chmod(path.c_str(), wanted) == 0;
}
