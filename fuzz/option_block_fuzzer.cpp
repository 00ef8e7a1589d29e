// Fuzzes the option block's search, read and write-back on a real executable file: only the 14 block bytes may change.
//
// The first byte of an input steers the run, the rest is the executable or
// its tail:
//   bit 0     when set, filler goes in front so that the file is at least
//             50000 bytes long; else the file is the rest as it is (mostly
//             too short to hold a block)
//   bit 1     when set, the filler repeats the rest, so that its markers recur
//             everywhere, also across the start of the window; else the
//             filler is zero bytes, and a marker near the end of the rest is
//             the only one
//   bit 2     when set, every word read is changed before the save
//   bits 3-7  that many more filler bytes, so that the window's start moves
//             across the front of the file
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string.h>
#include <string>
#include <vector>

#include "little_endian.h"
#include "option_block.h"
#include "option_save.h"
#include "scratch_file.h"
#include "stored_block.h"

namespace {

using words = std::array<std::int16_t, option_word_count>;

// The place of the block in window by the plainest reading of the rules: a
// hit is a C followed by the marker's other 16 bytes, the first hit whose
// block ends within the window wins, and the block starts 17 bytes after its
// C; or -1. Looking for the 16 bytes as a whole, and only then at the byte
// before them, finds every hit without a call for each C in the window.
std::ptrdiff_t expected_place(std::span<const std::uint8_t> window)
{
    const std::span<const std::uint8_t> rest_of_marker = std::span(option_marker).subspan(1);
    for (std::size_t from = 1; from + rest_of_marker.size() <= window.size();) {
        const void* found = memmem(window.data() + from, window.size() - from, rest_of_marker.data(), rest_of_marker.size());
        if (found == nullptr)
            break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - window.data());
        const std::size_t hit = at - 1;
        if (window[hit] == option_marker[0] && hit + marked_block_size <= window.size())
            return static_cast<std::ptrdiff_t>(hit + option_marker.size());
        from = at + 1;
    }
    return -1;
}

// The file as the input describes it, in storage that every input reuses.
std::span<const std::uint8_t> executable_bytes(std::uint8_t steering, std::span<const std::uint8_t> rest)
{
    static std::vector<std::uint8_t> bytes;
    std::size_t filler = 0;
    if (steering & 1)
        filler = (rest.size() < search_window_size ? search_window_size - rest.size() : 0) + (steering >> 3);
    bytes.resize(filler + rest.size());
    if ((steering & 2) && !rest.empty()) {
        // One copy of the rest, then the filled part copied onto what
        // follows it, doubling each time: a copy per input byte would cost
        // most of the run.
        std::size_t filled = std::min(rest.size(), filler);
        std::memcpy(bytes.data(), rest.data(), filled);
        while (filled < filler) {
            const std::size_t copied = std::min(filled, filler - filled);
            std::memcpy(bytes.data() + filled, bytes.data(), copied);
            filled += copied;
        }
    } else if (filler > 0) {
        std::memset(bytes.data(), 0, filler);
    }
    if (!rest.empty())
        std::memcpy(bytes.data() + filler, rest.data(), rest.size());
    return bytes;
}

words words_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    words found{};
    for (std::size_t word = 0; word < option_word_count; ++word)
        found[word] = static_cast<std::int16_t>(le16_at(bytes, offset + 2 * word));
    return found;
}

bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t steering = data[0];
    const std::span<const std::uint8_t> bytes = executable_bytes(steering, std::span(data + 1, size - 1));
    const scratch_status filled = fill_scratch_file(bytes);
    const std::string& target = scratch_path();
    const int free_descriptor = lowest_free_descriptor();

    // The search itself, on the file's last 50000 bytes or, when it is
    // shorter, on all of it, though such a file is never searched by a read.
    const bool long_enough = bytes.size() >= search_window_size;
    const std::size_t start = long_enough ? bytes.size() - search_window_size : 0;
    const std::span<const std::uint8_t> window = bytes.subspan(start);
    const std::ptrdiff_t place = expected_place(window);
    if (find_option_block(window, window.size()) != (place < 0 ? no_block_found : place))
        std::abort();
    const std::ptrdiff_t offset = long_enough && place >= 0 ? static_cast<std::ptrdiff_t>(start) + place : -1;

    // A good read takes the words at the place found, a failed one none.
    const stored_block found = read_stored_block(target);
    const bool read = found.result == block_read_result::read;
    if (read != (offset >= 0))
        std::abort();
    if (found.words != (offset >= 0 ? words_at(bytes, static_cast<std::size_t>(offset)) : words{}))
        std::abort();

    words saved = found.words;
    if (steering & 4)
        for (std::size_t word = 0; word < option_word_count; ++word)
            saved[word] = static_cast<std::int16_t>(~saved[word] ^ (steering << word));
    const save_result written = save_block(target, found.bytes, saved);
    if ((written.outcome == save_outcome::saved) != read)
        std::abort();

    // Nothing but the 14 block bytes may differ, and the length never does;
    // a save that finds no block writes nothing at all.
    const scratch_status after = scratch_file_status();
    const std::span<const std::uint8_t> now = scratch_file_bytes();
    if (now.size() != bytes.size())
        std::abort();
    if (offset < 0) {
        if (!same_length_and_times(filled, after, false) || !same_bytes(now, bytes))
            std::abort();
    } else {
        const auto block_start = static_cast<std::size_t>(offset);
        const std::size_t block_end = block_start + option_block_size;
        std::array<std::uint8_t, option_block_size> block{};
        for (std::size_t word = 0; word < option_word_count; ++word)
            put_le16(block, 2 * word, static_cast<std::uint16_t>(saved[word]));
        if (!same_bytes(now.first(block_start), bytes.first(block_start)) ||
            !same_bytes(now.subspan(block_start, option_block_size), block) ||
            !same_bytes(now.subspan(block_end), bytes.subspan(block_end)))
            std::abort();
    }

    // What was written reads back.
    if (offset >= 0) {
        const stored_block again = read_stored_block(target);
        if (again.result != block_read_result::read || again.words != saved)
            std::abort();
    }
    // Every open of the file was closed again.
    if (!descriptor_free(free_descriptor))
        std::abort();
    return 0;
}
