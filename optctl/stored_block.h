// The option block as the executable stores it, read for the menu and the scripts: read-only, unlocked, one tail, and why it failed as a value.
#pragma once

#include <string>

#include "option_block.h"

enum class block_read_result { read, cannot_open, not_a_file, too_short, no_block };

struct stored_block {
    block_read_result result = block_read_result::no_block;
    bool opened = false;        // the file opened for reading: every result but cannot_open and a FIFO's
    int system_error = 0;       // cannot_open: the system's reason, as an errno value
    option_block_bytes bytes{};  // as stored, when read
    option_values words{};       // the same, as words
};

// Opens path for reading only, takes no lock, reads its last 50000 bytes in
// one read whatever its length, and closes it again. A folder or a device
// opens, and is not_a_file. Prints nothing.
stored_block read_stored_block(const std::string& path);

// The one line of standard error for a result other than read:
// "optctl: NAME: why", the name made visible at a terminal. Standard output
// is flushed first, so that at a terminal the line follows what it holds.
void report_block_read_failure(const std::string& path, const stored_block& found);
