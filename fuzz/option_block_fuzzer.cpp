// Fuzzes the option block's search, read and write-back on an executable kept in memory: only the 14 block bytes may change.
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
//   bit 2     when set, every word of the copy is changed before the save
//   bits 3-7  that many more filler bytes, so that the window's start moves
//             across the front of the file
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "little_endian.h"
#include "option_block.h"

namespace {

using words = std::array<std::int16_t, option_word_count>;

// The file handed to the real read and write: memory only, named through
// /proc so that the code opens it by path like any other target.
int memory_file()
{
    static const int file = [] {
        const int made = memfd_create("tq.exe", MFD_CLOEXEC);
        if (made < 0)
            std::abort();
        target_name = "/proc/self/fd/" + std::to_string(made);
        return made;
    }();
    return file;
}

void store(int file, const std::vector<std::uint8_t>& bytes)
{
    // Cut to the new length rather than to nothing, so its pages are kept.
    if (ftruncate(file, static_cast<off_t>(bytes.size())) != 0 ||
        pwrite(file, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
}

std::vector<std::uint8_t> load(int file)
{
    struct stat status{};
    if (fstat(file, &status) != 0)
        std::abort();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    if (pread(file, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    return bytes;
}

// The place of the block in window by the plainest reading of the rules: 17
// bytes behind the first whole marker whose block ends within the window,
// or -1.
std::ptrdiff_t expected_place(std::span<const std::uint8_t> window)
{
    const std::uint8_t* const begin = window.data();
    const std::uint8_t* const end = begin + window.size();
    const std::uint8_t* at = begin;
    while (end - at >= static_cast<std::ptrdiff_t>(marked_block_size)) {
        at = static_cast<const std::uint8_t*>(std::memchr(at, option_marker[0], static_cast<std::size_t>(end - at)));
        if (at == nullptr || end - at < static_cast<std::ptrdiff_t>(marked_block_size))
            break;
        if (std::memcmp(at, option_marker.data(), option_marker.size()) == 0)
            return at - begin + static_cast<std::ptrdiff_t>(option_marker.size());
        ++at;
    }
    return -1;
}

words words_at(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    words found{};
    for (std::size_t word = 0; word < option_word_count; ++word)
        found[word] = static_cast<std::int16_t>(le16_at(bytes, offset + 2 * word));
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t steering = data[0];
    const std::vector<std::uint8_t> rest(data + 1, data + size);
    // Filled by whole copies rather than byte by byte: the harness's own
    // loops are instrumented too, and would otherwise cost most of the time.
    std::size_t filler = 0;
    if (steering & 1)
        filler = (rest.size() < search_window_size ? search_window_size - rest.size() : 0) + (steering >> 3);
    std::vector<std::uint8_t> bytes(filler + rest.size(), 0);
    for (std::size_t at = 0; (steering & 2) && !rest.empty() && at < filler; at += rest.size())
        std::memcpy(bytes.data() + at, rest.data(), std::min(rest.size(), filler - at));
    std::copy(rest.begin(), rest.end(), bytes.begin() + static_cast<std::ptrdiff_t>(filler));
    const int file = memory_file();
    store(file, bytes);

    // The search itself, on the file's last 50000 bytes or, when it is
    // shorter, on all of it, though such a file is never searched by a read.
    const bool long_enough = bytes.size() >= search_window_size;
    const std::size_t start = long_enough ? bytes.size() - search_window_size : 0;
    const std::span<const std::uint8_t> window(bytes.data() + start, bytes.size() - start);
    const std::ptrdiff_t place = expected_place(window);
    if (find_option_block(window, window.size()) != (place < 0 ? no_block_found : place))
        std::abort();
    const std::ptrdiff_t offset = long_enough && place >= 0 ? static_cast<std::ptrdiff_t>(start) + place : -1;

    // A failed read leaves the copy as it was; a good one takes the words at the place found.
    const words before = {0x0101, 0x0202, 0x0303, 0x0404, 0x0505, 0x0606, 0x0707};
    option_copy = before;
    const int read = read_option_block();
    if (read != (offset >= 0 ? 1 : 0))
        std::abort();
    if (option_copy != (offset >= 0 ? words_at(bytes, static_cast<std::size_t>(offset)) : before))
        std::abort();

    if (steering & 4)
        for (std::size_t word = 0; word < option_word_count; ++word)
            option_copy[word] = static_cast<std::int16_t>(~option_copy[word] ^ (steering << word));
    const words saved = option_copy;
    const int written = write_option_block();
    if (written != read)
        std::abort();

    // Nothing but the 14 block bytes may differ, and the length never does.
    std::vector<std::uint8_t> expected = bytes;
    if (offset >= 0)
        for (std::size_t word = 0; word < option_word_count; ++word)
            put_le16(expected, static_cast<std::size_t>(offset) + 2 * word, static_cast<std::uint16_t>(saved[word]));
    if (load(file) != expected)
        std::abort();

    // What was written reads back.
    if (offset >= 0) {
        option_copy = before;
        if (read_option_block() != 1 || option_copy != saved)
            std::abort();
    }
    return 0;
}
