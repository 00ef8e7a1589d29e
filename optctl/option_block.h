// The editor's option block: its marker, its 14 bytes, and finding it in the executable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "block_file.h"

// The editor keeps its tuning options in its own executable, near the end of
// the file, directly behind a marker:
//
//   marker  17 bytes  the letter C, the 15 characters "ode: Tarvo @@@@", a zero byte
//   block   14 bytes  seven signed 16-bit words, low byte first:
//     word 0  bucket_size       in bytes, 2048 to 16384 in steps of 1024
//     word 1  bucket_count      1024 times the number of buckets
//     word 2  skrib_stack_size  in items
//     word 3  skrib_variables
//     word 4  skrib_functions
//     words 5 and 6 belong to the editor: never shown, written back as read
//
// The marker and its whole block must lie within the last 50000 bytes of the
// file; nothing before those bytes is ever read, so a huge executable costs
// no more than a small one. Those bytes go into one program-wide window.
inline constexpr std::array<std::uint8_t, 17> option_marker = {
    'C', 'o', 'd', 'e', ':', ' ', 'T', 'a', 'r', 'v', 'o', ' ', '@', '@', '@', '@', 0x00};
constexpr std::size_t option_word_count = 7;
constexpr std::size_t option_block_size = 2 * option_word_count;
constexpr std::size_t marked_block_size = option_marker.size() + option_block_size;  // 31
constexpr std::size_t search_window_size = 50000;

enum option_word : std::size_t {
    bucket_size = 0,
    bucket_count = 1,
    skrib_stack_size = 2,
    skrib_variables = 3,
    skrib_functions = 4,
};

constexpr std::ptrdiff_t no_block_found = -1;

// The seven words as the editor reads them, signed.
using option_values = std::array<std::int16_t, option_word_count>;
// The block's 14 bytes as they lie in the file.
using option_block_bytes = std::array<std::uint8_t, option_block_size>;

// The place of the block's first byte in the first count bytes of window, or
// no_block_found. The first marker whose whole block fits wins.
std::ptrdiff_t find_option_block(std::span<const std::uint8_t> window, std::size_t count);

// Where an open file's block lies now, and the 14 bytes found there.
struct located_block {
    bool found = false;
    bool too_short = false;   // the file has no length, or is shorter than the window
    std::int64_t offset = 0;  // of the block's first byte, in the file
    option_block_bytes bytes{};
};

// Reads the last 50000 bytes of file into the program's window and searches
// them. A file shorter than the window holds no block, whatever it contains.
located_block locate_block(block_file file);
