// find_option_block: where the marker may stand, the 31-byte limit, and candidates that overlap.
#include <gtest/gtest.h>

#include <vector>

#include "option_block.h"

namespace {

struct window_case {
    const char* name;
    std::vector<std::uint8_t> window;
    std::size_t count;
    std::ptrdiff_t expected;
};

std::vector<std::uint8_t> with_marker_at(std::size_t size, std::size_t at, std::uint8_t last_marker_byte = 0)
{
    std::vector<std::uint8_t> window(size, 'x');
    for (std::size_t i = 0; i < option_marker.size() && at + i < size; ++i)
        window[at + i] = option_marker[i];
    if (at + option_marker.size() - 1 < size)
        window[at + option_marker.size() - 1] = last_marker_byte;
    return window;
}

// Two 0x43 bytes followed by the rest of the marker: the first is a failed candidate.
std::vector<std::uint8_t> doubled_letter()
{
    std::vector<std::uint8_t> window = with_marker_at(100, 11);
    window[10] = 'C';
    return window;
}

// A marker whose first 16 bytes are followed by another marker starting inside it.
std::vector<std::uint8_t> overlapping_markers()
{
    std::vector<std::uint8_t> window = with_marker_at(100, 20);
    std::vector<std::uint8_t> second = with_marker_at(100, 25);
    for (std::size_t i = 25; i < 42; ++i)
        window[i] = second[i];  // a whole marker starts inside the first, breaking it
    return window;
}

std::vector<std::uint8_t> two_markers()
{
    std::vector<std::uint8_t> window = with_marker_at(200, 150);
    const std::vector<std::uint8_t> first = with_marker_at(200, 40);
    for (std::size_t i = 40; i < 57; ++i)
        window[i] = first[i];
    return window;
}

TEST(FindOptionBlock, FindsTheFirstMarkerWhoseWholeBlockFits)
{
    const std::vector<window_case> cases = {
        {"at the start", with_marker_at(100, 0), 100, 17},
        {"in the middle", with_marker_at(100, 40), 100, 57},
        {"block ends on the last byte", with_marker_at(100, 69), 100, 86},
        {"block one byte short of the end", with_marker_at(100, 70), 100, no_block_found},
        {"count cuts the block short", with_marker_at(100, 40), 70, no_block_found},
        {"count just holds the block", with_marker_at(100, 40), 71, 57},
        {"exactly 31 bytes", with_marker_at(31, 0), 31, 17},
        {"30 bytes are too few", with_marker_at(31, 0), 30, no_block_found},
        {"empty window", {}, 0, no_block_found},
        {"count beyond the window is cut to it", with_marker_at(40, 0), 5000, 17},
        {"count beyond the window, block past its end", with_marker_at(40, 20), 5000, no_block_found},
        {"marker must end in a zero byte", with_marker_at(100, 10, '@'), 100, no_block_found},
        {"marker ending in a one byte", with_marker_at(100, 10, 1), 100, no_block_found},
        {"doubled first letter", doubled_letter(), 100, 28},
        {"marker starting inside a failed candidate", overlapping_markers(), 100, 42},
        {"two markers: the nearer the start wins", two_markers(), 200, 57},
        {"no marker at all", std::vector<std::uint8_t>(500, 'C'), 500, no_block_found},
    };
    for (const window_case& c : cases)
        EXPECT_EQ(find_option_block(c.window, c.count), c.expected) << c.name;
}

TEST(FindOptionBlock, EveryByteOfTheMarkerCounts)
{
    for (std::size_t changed = 0; changed < option_marker.size(); ++changed) {
        std::vector<std::uint8_t> window = with_marker_at(64, 5);
        window[5 + changed] ^= 0x20;
        EXPECT_EQ(find_option_block(window, window.size()), no_block_found) << "byte " << changed;
    }
    // The other 16 bytes behind one of the marker's own bytes, C aside, are no
    // marker either, even right behind a C that failed as a candidate.
    for (const std::uint8_t first : option_marker) {
        if (first == option_marker[0])
            continue;
        std::vector<std::uint8_t> window = with_marker_at(64, 5);
        window[4] = option_marker[0];
        window[5] = first;
        EXPECT_EQ(find_option_block(window, window.size()), no_block_found) << "first byte " << int{first};
    }
}

}  // namespace
