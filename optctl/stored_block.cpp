// The option block read as a value, without a word on standard output: the menu and the scripts each say their own lines.
#include "stored_block.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "block_file.h"
#include "little_endian.h"
#include "standard_output.h"
#include "visible_text.h"

stored_block read_stored_block(const std::string& path)
{
    stored_block found;
    open_refusal refused = open_refusal::none;
    const block_file file = open_block_file(path, block_file_mode::read_only, &refused, &found.system_error);
    if (file == no_block_file) {
        found.result = refused == open_refusal::not_a_file ? block_read_result::not_a_file : block_read_result::cannot_open;
        return found;
    }
    found.opened = true;
    // Told apart from a file without a block only for the message.
    const bool regular = block_file_is_regular(file);
    const located_block block = regular ? locate_block(file) : located_block{};
    close_block_file(file);  // opened for reading only: a failing close loses nothing
    if (!block.found) {
        found.result = !regular          ? block_read_result::not_a_file
                       : block.too_short ? block_read_result::too_short
                                         : block_read_result::no_block;
        return found;
    }
    found.result = block_read_result::read;
    found.bytes = block.bytes;
    for (std::size_t word = 0; word < option_word_count; ++word)
        found.words[word] = static_cast<std::int16_t>(le16_at(block.bytes, 2 * word));
    return found;
}

void report_block_read_failure(const std::string& path, const stored_block& found)
{
    if (found.result == block_read_result::read)
        return;
    output_flushed_whole();  // flushed first; the cause is kept, should standard output fail here
    std::fputs("optctl: ", stderr);
    put_outside_text(stderr, path.data(), path.size());
    switch (found.result) {
    case block_read_result::read:
        return;
    case block_read_result::cannot_open:
        std::fputs(": cannot be opened", stderr);
        // EBUSY stands for a sharing violation, which some C libraries call "Resource device".
        if (found.system_error == EBUSY)
            std::fputs(": another program holds it open", stderr);
        else if (found.system_error != 0)
            std::fprintf(stderr, ": %s", std::strerror(found.system_error));
        std::fputs("\n", stderr);
        return;
    case block_read_result::not_a_file:
        std::fputs(": not a regular file\n", stderr);
        return;
    case block_read_result::too_short:
        std::fputs(": shorter than 50000 bytes: no option block\n", stderr);
        return;
    case block_read_result::no_block:
        std::fputs(": no option block in the last 50000 bytes\n", stderr);
        return;
    }
}
