// Opening the user's files so that reading them leaves every time stamp as it was.
#pragma once

#include <cstdint>
#include <cstdio>

// Each open below that gives nullptr leaves the system's reason in errno:
// that of the failed call, EISDIR for a folder, and for a read-only
// single-key file the read-only rule's.

// Opens a key set table for reading, in binary, or gives nullptr. Where the
// system allows it (to the file's owner and to root on POSIX, to anyone who
// may read it on Windows) the access time does not move either. Neither the
// open nor the read waits on a pipe that no program writes to: it reads as
// empty. One that has a writer is read as a file is.
std::FILE* open_table_untouched(const char* file_name);

// Opens a single-key file for reading, in binary, when the editor could
// still change it; it is never opened for writing. Gives nullptr when the
// file counts as read-only (read_only_rule.h) or is no regular file (a
// pipe, a device, which a read could leave waiting forever). The access
// time stays as with open_table_untouched.
// refused, when given, is told why nullptr came back; a FIFO is told apart,
// as a pipe could be taken for a file and its refusal is then said.
enum class single_key_refusal : std::uint8_t { none, cannot_open, read_only, not_a_file, fifo };
std::FILE* open_single_key_untouched(const char* file_name, single_key_refusal* refused = nullptr);
