// Finding the option block near the end of the editor's executable and reading it.
#include "option_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "little_endian.h"
#include "visible_text.h"

std::string target_name;
std::array<std::int16_t, option_word_count> option_copy{};
block_read_at_start block_as_read;

std::ptrdiff_t find_option_block(std::span<const std::uint8_t> window, std::size_t count)
{
    count = std::min(count, window.size());
    if (count < marked_block_size)
        return no_block_found;
    // A marker counts only when its block fits as well, so no candidate
    // begins past count - 31 and nothing past count is read.
    const std::size_t last_start = count - marked_block_size;
    for (std::size_t p = 0; p <= last_start; ++p) {
        if (window[p] == option_marker[0] &&
            std::memcmp(window.data() + p + 1, option_marker.data() + 1, option_marker.size() - 1) == 0)
            return static_cast<std::ptrdiff_t>(p + option_marker.size());
    }
    return no_block_found;
}

namespace {

// The one window of the program, so that neither a read nor a save ever
// asks for memory it might not get.
std::array<std::uint8_t, search_window_size> search_window;

}  // namespace

located_block locate_block(block_file file)
{
    std::int64_t length = 0;
    if (!block_file_length(file, length) || length < static_cast<std::int64_t>(search_window_size))
        return {};
    const std::int64_t start = length - static_cast<std::int64_t>(search_window_size);
    const std::size_t count = read_block_file(file, start, search_window);
    const std::ptrdiff_t place = find_option_block(search_window, count);
    if (place == no_block_found)
        return {};
    located_block block;
    block.found = true;
    block.offset = start + place;
    std::copy_n(search_window.begin() + place, option_block_size, block.bytes.begin());
    return block;
}

int read_option_block()
{
    const block_file file = open_block_file(target_name, block_file_mode::read_only);
    if (file == no_block_file) {
        std::fputs("Unable to open ", stdout);
        put_outside_text(stdout, target_name.data(), target_name.size());
        std::fputs(".", stdout);
        return 0;
    }
    const located_block block = locate_block(file);
    close_block_file(file);  // opened for reading only: a failing close loses nothing
    if (!block.found)
        return 0;
    for (std::size_t word = 0; word < option_word_count; ++word)
        option_copy[word] = static_cast<std::int16_t>(le16_at(block.bytes, 2 * word));
    block_as_read = {true, block.bytes};
    return 1;
}
