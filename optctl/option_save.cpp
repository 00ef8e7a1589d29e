// The save of new values as one transaction whose every way out is one outcome, and the one place that reports it.
#include "option_save.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "block_file.h"
#include "little_endian.h"
#include "option_block.h"
#include "read_only_rule.h"
#include "save_guard.h"
#include "visible_text.h"

namespace {

// The file first opened, and at most two that took its name while the save
// waited for the lock.
constexpr int openings = 3;

// What one save works on: the name of the file, the block as the caller
// read it, and the bytes it is to hold.
struct save_request {
    const std::string& path;
    const option_block_bytes& as_read;
    option_block_bytes wanted;
};

option_block_bytes bytes_of(const option_values& values)
{
    option_block_bytes bytes{};
    for (std::size_t word = 0; word < option_word_count; ++word)
        put_le16(bytes, 2 * word, static_cast<std::uint16_t>(values[word]));
    return bytes;
}

std::int64_t end_of(const located_block& block)
{
    return block.offset + static_cast<std::int64_t>(option_block_size);
}

// A write never lengthens the file: one cut short since the search is left
// as it now is. Checked just before writing; no system call closes the gap
// between this and the write, which the check after the flush covers.
bool block_fits(block_file file, const located_block& block)
{
    std::int64_t length = 0;
    return block_file_length(file, length) && length >= end_of(block);
}

// A write or a flush failed partway, so the block may hold some new bytes:
// its old ones go back, while it still fits. Then the block is read again
// and the outcome is what it holds.
save_result mend(block_file file, const located_block& block)
{
    save_result result;
    result.system_error = errno;
    if (block_fits(file, block) && write_block_file(file, block.offset, block.bytes))
        flush_block_file(file);
    option_block_bytes now{};
    const bool old_back = read_block_file(file, block.offset, now) == now.size() && now == block.bytes;
    result.outcome = old_back ? save_outcome::write_failed : save_outcome::torn;
    return result;
}

// Once on the device, the name must still lead to this file and the marker
// still stand in front of the new bytes. The file may have grown or been
// written to elsewhere meanwhile; what counts is what its block holds. Bytes
// another program wrote into it are left as they are.
save_outcome what_the_file_holds(block_file file, const located_block& block, const save_request& request)
{
    if (!block_file_has_name(file, request.path))
        return save_outcome::replaced;
    std::array<std::uint8_t, marked_block_size> found{};
    const std::int64_t marker_offset = block.offset - static_cast<std::int64_t>(option_marker.size());
    if (read_block_file(file, marker_offset, found) != found.size() ||
        !std::equal(option_marker.begin(), option_marker.end(), found.begin()))
        return save_outcome::no_block;
    const bool new_bytes_stand =
        std::equal(request.wanted.begin(), request.wanted.end(), found.begin() + option_marker.size());
    return new_bytes_stand ? save_outcome::saved : save_outcome::overwritten;
}

// The steps of the save on the file opened and locked for it, the lock
// held until the caller closes it. The name may still have moved on to
// another file, when it did so once too often.
save_result store_block(block_file file, const save_request& request)
{
    if (!block_file_has_name(file, request.path))
        return {save_outcome::replaced};
    // A request to end that came during the wait wins while nothing is written.
    if (interruption_requested())
        return {save_outcome::interrupted};
    // The block is searched again: the file may have changed since it was read.
    const located_block block = locate_block(file);
    if (!block.found)
        return {save_outcome::no_block};
    // Another save, or a new build with other values: writing then would undo
    // what someone else stored. A block that only moved, its bytes the same,
    // is still the one read.
    if (block.bytes != request.as_read)
        return {save_outcome::block_changed};
    if (!block_fits(file, block))
        return {save_outcome::no_block};
    // A limit ending inside the block would let a write put in only its
    // first bytes: the block would be half old and half new.
    if (!size_limit_reaches(end_of(block)))
        return {save_outcome::size_limited};
    // The old bytes over themselves first. Where the block lies on a hole of
    // a sparse file this takes the room it needs, so that on a full disk it
    // is this write that fails, and a failure of it, even a partial one,
    // leaves the block all old. The new bytes then go into room the file
    // already has, in one call: a process killed partway finds the block all
    // old or all new. Values that are all as read are still written: the
    // menu's Enter pressed at once is a save, and fails where any save would.
    if (!write_block_file(file, block.offset, block.bytes))
        return mend(file, block);
    if (!write_block_file(file, block.offset, request.wanted) || !flush_block_file(file))
        return mend(file, block);
    return {what_the_file_holds(file, block, request)};
}

}  // namespace

// Opens the file the name leads to and waits for its lock. When another
// file took the name meanwhile, the save starts again on that one.
save_result save_block(const std::string& path, const option_block_bytes& as_read, const option_values& wanted)
{
    const save_request request{path, as_read, bytes_of(wanted)};
    for (int opening = 1;; ++opening) {
        save_result opened;
        const block_file file =
            open_block_file(path, block_file_mode::read_write, &opened.refusal, &opened.system_error);
        if (file == no_block_file) {
            opened.outcome = save_outcome::not_writable;
            return opened;
        }
        const lock_result lock = lock_block_file(file, interruption_requested);
        if (lock == lock_result::locked && opening < openings && !block_file_has_name(file, path)) {
            close_block_file(file);
            continue;
        }
        save_result result = lock == lock_result::held_by_other ? save_result{save_outcome::locked}
                             : lock == lock_result::stopped     ? save_result{save_outcome::interrupted}
                                                                : store_block(file, request);
        // A close that reports lost data undoes a save that seemed whole.
        if (!close_block_file(file) && result.outcome == save_outcome::saved)
            result = {save_outcome::write_failed, open_refusal::none, errno};
        return result;
    }
}

// Asks what the save would find, opening the file for reading only: whether
// the open for writing would be refused, and whether another program holds
// the lock for all of the wait.
save_result predict_save(const std::string& path)
{
    save_result result;
    const block_file file =
        open_block_file(path, block_file_mode::read_only, &result.refusal, &result.system_error);
    if (file == no_block_file) {
        result.outcome = save_outcome::not_writable;
        return result;
    }
    if (!block_file_is_regular(file)) {
        result.refusal = open_refusal::not_a_file;
        result.outcome = save_outcome::not_writable;
    } else if (status_of_opened_file(file, path.c_str()).read_only) {
        result.refusal = open_refusal::read_only;
        result.outcome = save_outcome::not_writable;
    } else {
        const lock_result lock = probe_block_file_lock(file, interruption_requested);
        result.outcome = lock == lock_result::held_by_other ? save_outcome::locked
                         : lock == lock_result::stopped     ? save_outcome::interrupted
                                                            : save_outcome::saved;
    }
    close_block_file(file);  // opened for reading only: a failing close loses nothing
    return result;
}

namespace {

// What each outcome means to the user: whether the new values stand, and the
// line on standard error that says why they do not.
struct outcome_meaning {
    save_outcome outcome;
    bool stands;
    const char* reason;  // nullptr: the refusal speaks for itself
};

constexpr std::array<outcome_meaning, 12> outcome_meanings = {{
    {save_outcome::saved, true, nullptr},
    {save_outcome::unchanged, true, nullptr},
    {save_outcome::not_writable, false, nullptr},  // said by the refusal of the open
    {save_outcome::locked, false, "the file is locked by another program"},
    {save_outcome::interrupted, false, "the save was interrupted before anything was written"},
    {save_outcome::replaced, false, "the name now leads to another file"},
    {save_outcome::no_block, false,
     "no option block in the last 50000 bytes any more: the file changed since it was read"},
    {save_outcome::block_changed, false, "the option block changed since it was read"},
    {save_outcome::size_limited, false, "the file size limit ends inside the option block"},
    {save_outcome::write_failed, false, nullptr},  // said with the system's reason
    {save_outcome::overwritten, false, "another program wrote into the option block during the save"},
    {save_outcome::torn, false, "the option block could not be written, nor its old values put back"},
}};

const outcome_meaning& meaning_of(save_outcome outcome)
{
    for (const outcome_meaning& meaning : outcome_meanings)
        if (meaning.outcome == outcome)
            return meaning;
    return outcome_meanings.back();
}

void put_target_name(std::FILE* stream, const std::string& path)
{
    put_outside_text(stream, path.data(), path.size());
}

void put_system_reason(std::FILE* stream, int system_error)
{
    if (system_error != 0)
        std::fprintf(stream, ": %s", std::strerror(system_error));
}

// The one line on standard error that says why the new values do not stand.
void put_reason_line(const std::string& path, const save_result& result, const outcome_meaning& meaning)
{
    std::fputs("optctl: ", stderr);
    put_target_name(stderr, path);
    std::fputs(": ", stderr);
    if (meaning.reason != nullptr) {
        std::fputs(meaning.reason, stderr);
    } else if (result.outcome == save_outcome::write_failed) {
        std::fputs("the option block could not be written", stderr);
        put_system_reason(stderr, result.system_error);
        std::fputs("; its old values are back", stderr);
    } else {
        switch (result.refusal) {
        case open_refusal::read_only:
            std::fputs("the file is read-only", stderr);
            break;
        case open_refusal::in_use:
            std::fputs("the file is locked by another program", stderr);
            break;
        case open_refusal::not_a_file:
            std::fputs("not a regular file", stderr);
            break;
        case open_refusal::none:
        case open_refusal::cannot_open:
            std::fputs("cannot be opened for writing", stderr);
            put_system_reason(stderr, result.system_error);
            break;
        }
    }
    std::fputs("\n", stderr);
}

}  // namespace

bool changes_block(const option_block_bytes& as_read, const option_values& wanted)
{
    return bytes_of(wanted) != as_read;
}

int report_save_outcome(const std::string& path, const save_result& result, save_caller caller)
{
    constexpr int menu_saved = 1, menu_not_saved = 0;
    constexpr int script_saved = 0, script_refused = 1;
    const outcome_meaning& meaning = meaning_of(result.outcome);
    const int status = caller == save_caller::menu ? (meaning.stands ? menu_saved : menu_not_saved)
                                                   : (meaning.stands ? script_saved : script_refused);
    // Nothing below may keep the run from ending when it is asked to.
    let_interruptions_end_run(status);
    if (meaning.stands)
        return status;
    // What the menu printed comes first at a terminal. A script gets the one
    // line of why; the menu says it besides, on standard output where the
    // menu was, in its own words.
    std::fflush(stdout);
    put_reason_line(path, result, meaning);
    if (caller == save_caller::script)
        return status;
    if (result.outcome == save_outcome::not_writable) {
        std::fputs("Unable to open ", stdout);
        put_target_name(stdout, path);
        std::fputs(".", stdout);
    }
    std::fputs("Unable to update [", stdout);
    put_target_name(stdout, path);
    std::fputs("]!!\n", stdout);
    return status;
}
