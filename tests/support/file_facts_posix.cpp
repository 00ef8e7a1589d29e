// The facts of a file on POSIX, from stat.
#include "file_facts.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Takes a file's facts from one stat call, and sets the times and the mode that a test wants to
// find again. Seconds and nanoseconds are folded into one integer, so two time stamps compare with
// a plain ==.
std::int64_t nanoseconds_of(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

file_facts facts_of(const std::string& path)
{
    file_facts facts;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return facts;
    facts.known = true;
    facts.size = static_cast<std::uint64_t>(status.st_size);
    facts.mode = status.st_mode;
    facts.identity = status.st_ino;
    facts.links = status.st_nlink;
    facts.owner = status.st_uid;
    facts.written = nanoseconds_of(status.st_mtim);
    facts.accessed = nanoseconds_of(status.st_atim);
    facts.changed = nanoseconds_of(status.st_ctim);
    return facts;
}

bool set_old_times(const std::string& path)
{
    // 2001-09-09.
    const timespec old_times[2] = {{1000000000, 0}, {1000000000, 0}};
    // The last argument 0 makes the call follow a symbolic link, as stat does in facts_of, so both
    // reach the same file.
    return utimensat(AT_FDCWD, path.c_str(), old_times, 0) == 0;
}

bool set_unusual_mode(const std::string& path)
{
    return chmod(path.c_str(), 0640) == 0;
}

bool reads_keep_access_time()
{
    return true;
}
