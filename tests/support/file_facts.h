// The facts of a file that a program must leave as they were: size, kind and permissions, identity, links, time stamps.
#pragma once

#include <cstdint>
#include <string>

// Each platform fills what it keeps, in its own units: the POSIX mode bits or
// the Windows attributes, nanoseconds since 1970 or 100 ns steps since 1601.
// Equal facts before and after a run mean the run left the file alone.
struct file_facts {
    bool known = false;
    std::uint64_t size = 0;
    std::uint64_t mode = 0;      // file type and permission bits, or attributes
    std::uint64_t identity = 0;  // the inode, or the file index on its volume
    std::uint64_t links = 0;
    std::uint64_t owner = 0;     // the owning user; Windows tells none through a handle, and keeps 0
    std::int64_t written = 0;
    std::int64_t accessed = 0;
    std::int64_t changed = 0;  // the last change of the file's metadata
};

// The facts of the file path names, following links; known is false when it cannot be asked.
file_facts facts_of(const std::string& path);

// Sets the access and write times far into the past, so that a run that
// moved one of them would show.
bool set_old_times(const std::string& path);

// Gives the file a mode that no new file gets, so that a save that made a
// new file in its place would show: permissions 0640, or the archive and
// hidden attributes.
bool set_unusual_mode(const std::string& path);

// Whether a read leaves the access time as it was. Wine keeps it as its POSIX
// host does and moves it on every read, whatever the handle asked for.
bool reads_keep_access_time();
