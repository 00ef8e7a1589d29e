// Opening the user's files so that reading them leaves every time stamp as it was.
#pragma once

#include <cstdio>

// Opens a key set table for reading, in binary, or gives nullptr. Where the
// system allows it (to the file's owner and to root on POSIX, to anyone who
// may read it on Windows) the access time does not move either.
std::FILE* open_table_untouched(const char* file_name);

// Opens a single-key file for reading, in binary, as the editor opens a file
// it may still change: for reading and updating, although nothing is ever
// written. Gives nullptr when the file counts as read-only (it cannot be
// opened so, or is marked read-only: no write permission bit at all on
// POSIX, the read-only attribute on Windows, for every user, the superuser
// and administrators included) or is no regular file (a pipe, a device),
// which holding open for writing could leave a read from waiting forever.
// The access time stays as with open_table_untouched.
std::FILE* open_single_key_untouched(const char* file_name);
