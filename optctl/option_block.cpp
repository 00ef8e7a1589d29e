// Finding the option block near the end of the editor's executable, reading it and writing it back in place.
#include "option_block.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "block_file.h"
#include "little_endian.h"
#include "visible_text.h"

std::string target_name;
std::array<std::int16_t, option_word_count> option_copy{};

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

// The block as read at start: a save writes only over these very bytes.
bool block_was_read = false;
std::array<std::uint8_t, option_block_size> block_as_read{};

struct located_block {
    bool found = false;
    std::size_t place = 0;   // of the block's first byte, in the window
    std::int64_t offset = 0; // of the same byte, in the file
};

// Reads the file's last 50000 bytes into the window and searches them. A file
// shorter than the window holds no block, whatever it contains.
located_block locate_block(block_file file, std::span<std::uint8_t> window)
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

void say_why_not_saved(const char* cause)
{
    std::fflush(stdout);  // what the menu printed comes first at a terminal
    std::fputs("optctl: ", stderr);
    put_outside_text(stderr, target_name.data(), target_name.size());
    std::fprintf(stderr, ": %s\n", cause);
}

// Opens target_name, locks it when it is to be written, and searches its
// block: the steps a read and a save share. Gives no_block_file, having said
// why, when the file could not be opened or locked; otherwise the open file,
// with block telling whether it holds a block.
block_file open_located(block_file_mode mode, located_block& block)
{
    const block_file file = open_block_file(target_name, mode);
    if (file == no_block_file) {
        std::fputs("Unable to open ", stdout);
        put_outside_text(stdout, target_name.data(), target_name.size());
        std::fputs(".", stdout);
        return no_block_file;
    }
    // From here to the close no other cooperating save can come between.
    if (mode == block_file_mode::read_write && !lock_block_file(file)) {
        say_why_not_saved("the file is locked by another program");
        close_block_file(file);
        return no_block_file;
    }
    block = locate_block(file, search_window);
    return file;
}

// A write never lengthens the file: one cut short since the search is left
// as it now is. Checked again just before the write; no system call can
// close the last gap, which the check after the flush covers.
bool block_fits(block_file file, const located_block& block, std::int64_t& length)
{
    return block_file_length(file, length) && length >= block.offset + static_cast<std::int64_t>(option_block_size);
}

// Once on the device, the marker must still stand in front of the new bytes
// and the file end where it did; else someone cut or rewrote the file under
// the save, and what it holds now is nothing the run can vouch for.
bool block_stands(block_file file, const located_block& block, std::int64_t length_before,
                  std::span<const std::uint8_t> bytes)
{
    std::array<std::uint8_t, marked_block_size> found{};
    const std::int64_t marker_offset = block.offset - static_cast<std::int64_t>(option_marker.size());
    std::int64_t length = 0;
    return read_block_file(file, marker_offset, found) == found.size() &&
           std::equal(option_marker.begin(), option_marker.end(), found.begin()) &&
           std::equal(bytes.begin(), bytes.end(), found.begin() + option_marker.size()) &&
           block_file_length(file, length) && length == length_before;
}

}  // namespace

int read_option_block()
{
    located_block block;
    const block_file file = open_located(block_file_mode::read_only, block);
    if (file == no_block_file)
        return 0;
    close_block_file(file);  // opened for reading only: a failing close loses nothing
    if (!block.found)
        return 0;
    for (std::size_t word = 0; word < option_word_count; ++word)
        option_copy[word] = static_cast<std::int16_t>(le16_at(search_window, block.place + 2 * word));
    std::copy_n(search_window.begin() + static_cast<std::ptrdiff_t>(block.place), option_block_size,
                block_as_read.begin());
    block_was_read = true;
    return 1;
}

int write_option_block()
{
    // The block is searched again: the file may have changed since it was read.
    located_block block;
    const block_file file = open_located(block_file_mode::read_write, block);
    if (file == no_block_file)
        return 0;
    if (!block.found) {
        close_block_file(file);
        return 0;
    }
    // Another save, a new build renamed over the file or a link pointed
    // elsewhere: writing then would undo what someone else stored. A block
    // that only moved, its bytes the same, is still the one read.
    const std::span<const std::uint8_t> old_bytes(search_window.data() + block.place, option_block_size);
    if (!block_was_read || !std::equal(old_bytes.begin(), old_bytes.end(), block_as_read.begin())) {
        say_why_not_saved("the option block changed since it was read");
        close_block_file(file);
        return 0;
    }
    std::int64_t length = 0;
    if (!block_fits(file, block, length)) {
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
        if (block_fits(file, block, length)) {
            write_block_file(file, block.offset, old_bytes);
            flush_block_file(file);
        }
        close_block_file(file);
        return 0;
    }
    if (!block_stands(file, block, length, bytes)) {
        close_block_file(file);
        return 0;
    }
    return close_block_file(file) ? 1 : 0;
}
