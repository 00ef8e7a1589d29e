// The few file calls the option block needs, behind one small interface so that another platform can supply its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

enum class block_file_mode { read_only, read_write };

enum class lock_result { locked, held_by_other, stopped };

// What the platform knows an open file by: a descriptor, or a handle.
using block_file = std::intptr_t;
constexpr block_file no_block_file = -1;

// The opened file, or no_block_file. path is UTF-8. A file that counts as
// read-only (read_only_rule.h) is refused for read_write, the superuser and
// administrators included, as are directories. A file that another program
// holds open against writers is refused for read_write too. A FIFO is
// refused for both: it holds no executable, only what some program may
// write into it next. refused, when given, is told why no file came back,
// and system_error the system's reason for cannot_open, as an errno value.
enum class open_refusal {
    none,
    cannot_open,
    not_a_file,
    read_only,  // read_write only: the read-only rule's answer
    in_use,     // read_write only: another program holds the file against writers
};
block_file open_block_file(const std::string& path, block_file_mode mode, open_refusal* refused = nullptr,
                           int* system_error = nullptr);

// Whether the open file is a regular one (not a folder, a device or a pipe),
// the one kind that can hold the block.
bool block_file_is_regular(block_file file);

// What lock_block_file would find, asked on a file opened for reading only
// and taking no lock: held_by_other when another program holds a lock that
// would keep the save out for all of the wait, stopped when stop_waiting said
// so first, else locked.
lock_result probe_block_file_lock(block_file file, bool (*stop_waiting)());

// The file's length in bytes; false when it has none. A pipe or a device
// may give 0 or false, too short either way.
bool block_file_length(block_file file, std::int64_t& length);

// Reads up to into.size() bytes from offset; gives the count read, 0 on an error.
std::size_t read_block_file(block_file file, std::int64_t offset, std::span<std::uint8_t> into);

// Writes all of bytes at offset; false when any of them could not be written.
bool write_block_file(block_file file, std::int64_t offset, std::span<const std::uint8_t> bytes);

// Whether path, links followed, still leads to the very file open as file
// (the same device and inode, or volume and file index): false once another
// file was renamed over the name or a link along it was pointed elsewhere.
bool block_file_has_name(block_file file, const std::string& path);

// Keeps other cooperating writers (a second optctl among them) out of the
// file until it is closed. Waits a little for a lock that another program
// holds, but never for long: held_by_other when the file stays locked. Asks
// stop_waiting between tries, and gives stopped as soon as it says so. A
// file system that knows no locks lets the save go on unlocked: a lock keeps
// out only programs that ask for one, and none can ask there.
lock_result lock_block_file(block_file file, bool (*stop_waiting)());

// False when a limit on the size of the files this program may write (a
// file size limit, ulimit -f) ends before the byte at end: a write that
// reaches it would come back cut short.
bool size_limit_reaches(std::int64_t end);

// Waits until what was written is on the storage device; false when the
// system reports that it may not be.
bool flush_block_file(block_file file);

// False when the system reports that data written may have been lost.
bool close_block_file(block_file file);
