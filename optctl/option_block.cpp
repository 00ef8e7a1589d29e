// Finding the option block near the end of the editor's executable.
#include "option_block.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the 16 bytes after p are the marker's after its first: two 8-byte
// words compared in place, as fast as a call of memcmp and, in a fuzzing
// build, two traced comparisons where the call would be traced whole.
bool rest_of_marker_at(const std::uint8_t* p)
{
    static_assert(option_marker.size() == 1 + 2 * sizeof(std::uint64_t));
    std::uint64_t first = 0, second = 0, marker_first = 0, marker_second = 0;
    std::memcpy(&first, p + 1, sizeof first);
    std::memcpy(&second, p + 1 + sizeof first, sizeof second);
    std::memcpy(&marker_first, option_marker.data() + 1, sizeof marker_first);
    std::memcpy(&marker_second, option_marker.data() + 1 + sizeof marker_first, sizeof marker_second);
    return first == marker_first && second == marker_second;
}

}  // namespace

std::ptrdiff_t find_option_block(std::span<const std::uint8_t> window, std::size_t count)
{
    count = std::min(count, window.size());
    if (count < marked_block_size)
        return no_block_found;
    // A marker counts only when its block fits as well, so no candidate
    // begins past count - 31 and nothing past count is read.
    const std::uint8_t* const start = window.data();
    const std::uint8_t* const last = start + (count - marked_block_size);
    // The scan tests the marker's first byte before each comparison of the
    // other 16. The C library's memchr finds the next such byte: it runs
    // word by word, and a fuzzing build does not trace every byte it passes.
    // Where that byte repeats, the scan steps on byte by byte instead, since
    // memchr would only give back the very next byte at the price of a call.
    const std::uint8_t* candidate = start;
    while (candidate <= last) {
        if (*candidate != option_marker[0]) {
            const void* found = std::memchr(candidate, option_marker[0], static_cast<std::size_t>(last - candidate) + 1);
            if (found == nullptr)
                return no_block_found;
            candidate = static_cast<const std::uint8_t*>(found);
        }
        if (rest_of_marker_at(candidate))
            return static_cast<std::ptrdiff_t>(candidate - start) + static_cast<std::ptrdiff_t>(option_marker.size());
        ++candidate;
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
    if (!block_file_length(file, length) || length < static_cast<std::int64_t>(search_window_size)) {
        located_block none;
        none.too_short = true;
        return none;
    }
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
