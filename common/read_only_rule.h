// When a file the user named counts as read-only: one rule for both tools, which must never write what the user protected.
#pragma once

#include <cstdint>

struct opened_file_status {
    bool stored;     // a file on storage, rather than a pipe, a terminal or another device
    bool read_only;  // by the rule below
    // read_only: why, as an errno value for the message (EACCES, EROFS, EPERM, ...).
    int read_only_reason;
};

// file is the one the caller holds open: its descriptor on POSIX, its handle
// on Windows; file_name is the name it was opened by, in UTF-8.
//
// On POSIX a file is read-only when it has no write permission bit at all,
// for the superuser too, whom the system would let write it; when the user
// running the program may not write it, as the system decides that (ACLs,
// an immutable file); or when it is stored on a read-only mount. None of it
// opens the file for writing, whose close would tell file watchers and
// backup tools that it changed. On Windows it is read-only when it has the
// read-only attribute, for administrators too, or is a directory; a device
// has no attributes, and is not read-only by this rule. A file whose status
// cannot be had counts as read-only on both.
opened_file_status status_of_opened_file(std::intptr_t file, const char* file_name);
