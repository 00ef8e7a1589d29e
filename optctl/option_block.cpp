// Finding the option block near the end of the editor's executable, reading it and writing it back in place.
#include "option_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "block_file.h"
#include "little_endian.h"
#include "visible_text.h"

std::string target_name;
std::array<std::int16_t, option_word_count> option_copy{};

namespace {

// How far the search may move on when the byte under the marker's last place
// does not complete a marker: to where that byte's last place within the
// marker (its final byte left out) would stand, or past it if it has none.
// No marker can begin within the bytes skipped, so the first one is found.
constexpr std::array<std::uint8_t, 256> marker_skips = [] {
    std::array<std::uint8_t, 256> skips{};
    skips.fill(static_cast<std::uint8_t>(option_marker.size()));
    for (std::size_t i = 0; i + 1 < option_marker.size(); ++i)
        skips[option_marker[i]] = static_cast<std::uint8_t>(option_marker.size() - 1 - i);
    return skips;
}();

}  // namespace

std::ptrdiff_t find_option_block(std::span<const std::uint8_t> window, std::size_t count)
{
    count = std::min(count, window.size());
    if (count < marked_block_size)
        return no_block_found;
    // A marker counts only when its block fits as well, so no candidate
    // begins past count - 31 and nothing past count is read.
    const std::size_t last_start = count - marked_block_size;
    constexpr std::size_t last = option_marker.size() - 1;
    for (std::size_t p = 0; p <= last_start; p += marker_skips[window[p + last]]) {
        if (window[p + last] == option_marker[last] && window[p] == option_marker[0] &&
            std::memcmp(window.data() + p + 1, option_marker.data() + 1, last - 1) == 0)
            return static_cast<std::ptrdiff_t>(p + option_marker.size());
    }
    return no_block_found;
}

namespace {

struct located_block {
    bool found = false;
    std::size_t place = 0;   // of the block's first byte, in the window
    std::int64_t offset = 0; // of the same byte, in the file
};

// Reads the file's last 50000 bytes into the window and searches them. A file
// shorter than the window holds no block, whatever it contains.
located_block locate_block(int file, std::span<std::uint8_t> window)
{
    std::int64_t length = 0;
    if (!block_file_length(file, length) || length < static_cast<std::int64_t>(search_window_size))
        return {};
    const std::int64_t start = length - static_cast<std::int64_t>(search_window_size);
    const std::size_t count = read_block_file(file, start, window);
    const std::ptrdiff_t place = find_option_block(window, count);
    if (place == no_block_found)
        return {};
    return {true, static_cast<std::size_t>(place), start + place};
}

// The window lives only for one read or write, and its lack is a quiet failure.
std::unique_ptr<std::uint8_t[]> reserve_search_window()
{
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[search_window_size]);
}

int open_target(block_file_mode mode)
{
    const int file = open_block_file(target_name, mode);
    if (file < 0) {
        std::fputs("Unable to open ", stdout);
        put_outside_text(stdout, target_name.data(), target_name.size());
        std::fputs(".", stdout);
    }
    return file;
}

}  // namespace

int read_option_block()
{
    const auto search_window = reserve_search_window();
    if (!search_window)
        return 0;
    const std::span<std::uint8_t> window(search_window.get(), search_window_size);
    const int file = open_target(block_file_mode::read_only);
    if (file < 0)
        return 0;
    const located_block block = locate_block(file, window);
    close_block_file(file);  // opened for reading only: a failing close loses nothing
    if (!block.found)
        return 0;
    for (std::size_t word = 0; word < option_word_count; ++word)
        option_copy[word] = static_cast<std::int16_t>(le16_at(window, block.place + 2 * word));
    return 1;
}

int write_option_block()
{
    const auto search_window = reserve_search_window();
    if (!search_window)
        return 0;
    const std::span<std::uint8_t> window(search_window.get(), search_window_size);
    const int file = open_target(block_file_mode::read_write);
    if (file < 0)
        return 0;
    // The block is searched again: the file may have changed since it was read.
    const located_block block = locate_block(file, window);
    if (!block.found) {
        close_block_file(file);
        return 0;
    }
    std::array<std::uint8_t, option_block_size> bytes{};
    for (std::size_t word = 0; word < option_word_count; ++word)
        put_le16(bytes, 2 * word, static_cast<std::uint16_t>(option_copy[word]));
    // Only the block's own bytes go back; the rest of the tail is as it was.
    // A save that fails partway (a short write, then an error; a flush that
    // fails) puts the block's old bytes back, so that it is never left half
    // old and half new.
    if (!write_block_file(file, block.offset, bytes) || !flush_block_file(file)) {
        write_block_file(file, block.offset, window.subspan(block.place, option_block_size));
        flush_block_file(file);
        close_block_file(file);
        return 0;
    }
    return close_block_file(file) ? 1 : 0;
}
