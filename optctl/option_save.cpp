// The save of option_copy as one transaction whose every way out is one outcome, and the one place that reports it.
#include "option_save.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "block_file.h"
#include "little_endian.h"
#include "option_block.h"
#include "visible_text.h"

namespace {

using block_bytes = std::array<std::uint8_t, option_block_size>;

block_bytes bytes_of_copy()
{
    block_bytes bytes{};
    for (std::size_t word = 0; word < option_word_count; ++word)
        put_le16(bytes, 2 * word, static_cast<std::uint16_t>(option_copy[word]));
    return bytes;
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
bool block_stands(block_file file, const located_block& block, std::int64_t length_before, const block_bytes& bytes)
{
    std::array<std::uint8_t, marked_block_size> found{};
    const std::int64_t marker_offset = block.offset - static_cast<std::int64_t>(option_marker.size());
    std::int64_t length = 0;
    return read_block_file(file, marker_offset, found) == found.size() &&
           std::equal(option_marker.begin(), option_marker.end(), found.begin()) &&
           std::equal(bytes.begin(), bytes.end(), found.begin() + option_marker.size()) &&
           block_file_length(file, length) && length == length_before;
}

// The steps of the save on the file opened for it; the caller closes it.
save_outcome store_copy(block_file file)
{
    // From here to the close no other cooperating save can come between.
    if (!lock_block_file(file))
        return save_outcome::locked;
    // The block is searched again: the file may have changed since it was read.
    const located_block block = locate_block(file);
    if (!block.found)
        return save_outcome::no_block;
    // Another save, a new build renamed over the file or a link pointed
    // elsewhere: writing then would undo what someone else stored. A block
    // that only moved, its bytes the same, is still the one read.
    if (!block_as_read.read || block.bytes != block_as_read.bytes)
        return save_outcome::block_changed;
    std::int64_t length = 0;
    if (!block_fits(file, block, length))
        return save_outcome::no_block;
    const block_bytes bytes = bytes_of_copy();
    // Only the block's own bytes go back; the rest of the tail is as it was.
    // A save that fails partway (a short write, then an error; a flush that
    // fails) puts the block's old bytes back, so that it is never left half
    // old and half new.
    if (!write_block_file(file, block.offset, bytes) || !flush_block_file(file)) {
        if (block_fits(file, block, length)) {
            write_block_file(file, block.offset, block.bytes);
            flush_block_file(file);
        }
        return save_outcome::write_failed;
    }
    if (!block_stands(file, block, length, bytes))
        return save_outcome::no_block;
    return save_outcome::saved;
}

// What each outcome means to the user: whether the new values stand, and the
// line on standard error that says why they do not.
struct outcome_meaning {
    save_outcome outcome;
    bool stands;
    const char* reason;  // nullptr: the refusal speaks for itself
};

constexpr std::array<outcome_meaning, 9> outcome_meanings = {{
    {save_outcome::saved, true, nullptr},
    {save_outcome::unchanged, true, nullptr},
    {save_outcome::not_writable, false, nullptr},
    {save_outcome::locked, false, "the file is locked by another program"},
    {save_outcome::block_changed, false, "the option block changed since it was read"},
    {save_outcome::replaced, false, nullptr},
    {save_outcome::no_block, false, nullptr},
    {save_outcome::write_failed, false, nullptr},
    {save_outcome::torn, false, nullptr},
}};

const outcome_meaning& meaning_of(save_outcome outcome)
{
    for (const outcome_meaning& meaning : outcome_meanings)
        if (meaning.outcome == outcome)
            return meaning;
    return outcome_meanings.back();
}

void put_target_name(std::FILE* stream)
{
    put_outside_text(stream, target_name.data(), target_name.size());
}

}  // namespace

save_outcome save_option_copy()
{
    const block_file file = open_block_file(target_name, block_file_mode::read_write);
    if (file == no_block_file)
        return save_outcome::not_writable;
    const save_outcome outcome = store_copy(file);
    // A close that reports lost data undoes a save that seemed whole.
    if (!close_block_file(file) && outcome == save_outcome::saved)
        return save_outcome::write_failed;
    return outcome;
}

int report_save_outcome(save_outcome outcome, save_caller caller)
{
    constexpr int menu_saved = 1, menu_not_saved = 0;
    constexpr int script_saved = 0, script_refused = 1;
    const outcome_meaning& meaning = meaning_of(outcome);
    if (meaning.stands)
        return caller == save_caller::menu ? menu_saved : script_saved;
    // The menu says it on standard output, where the menu was; a script
    // keeps standard output for its results. What the menu printed comes
    // first at a terminal.
    std::FILE* const said_on = caller == save_caller::menu ? stdout : stderr;
    std::fflush(stdout);
    if (meaning.reason != nullptr) {
        std::fputs("optctl: ", stderr);
        put_target_name(stderr);
        std::fprintf(stderr, ": %s\n", meaning.reason);
    }
    if (outcome == save_outcome::not_writable) {
        std::fputs("Unable to open ", said_on);
        put_target_name(said_on);
        std::fputs(".", said_on);
    }
    std::fputs("Unable to update [", said_on);
    put_target_name(said_on);
    std::fputs("]!!\n", said_on);
    return caller == save_caller::menu ? menu_not_saved : script_refused;
}
