// Reading the option block for the menu and the scripts: read-only, unlocked, one tail, and why it failed as a value.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "option_block.h"

enum class tail_read_result { read, cannot_open, not_a_file, too_short, no_block };

struct block_in_tail {
    tail_read_result result = tail_read_result::no_block;
    bool opened = false;    // the file opened for reading: every result but cannot_open and a FIFO's
    int system_error = 0;   // cannot_open: the system's reason, as an errno value
    std::array<std::uint8_t, option_block_size> bytes{};   // as stored, when read
    std::array<std::int16_t, option_word_count> words{};   // the same, as words
};

// Opens path for reading only, takes no lock, reads its last 50000 bytes in
// one read whatever its length, and closes it again. A folder or a device
// opens, and is not_a_file. Prints nothing.
block_in_tail read_block_in_tail(const std::string& path);

// The one line of standard error for a result other than read:
// "optctl: NAME: why", the name made visible at a terminal. Standard output
// is flushed first, so that at a terminal the line follows what it holds.
void report_tail_read_failure(const std::string& path, const block_in_tail& found);
