// Loads a key set table file into the program-wide table.
#include "key_set_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <span>

#include "little_endian.h"
#include "untouched_open.h"

key_set_storage key_set_table;

namespace {

std::uint8_t read_buffer[max_set_read];

// Copies size bytes of the image from offset on into storage, zeros for those past its end.
void copy_or_zero(void* storage, std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size)
{
    const std::size_t present = offset < bytes.size() ? std::min(size, bytes.size() - offset) : 0;
    auto* out = static_cast<std::uint8_t*>(storage);
    if (present > 0)
        std::memcpy(out, bytes.data() + offset, present);
    std::memset(out + present, 0, size - present);
}

// Past the end of the image le16_at reads zeros, which is what a table cut
// short holds there.
void copy_rows_and_pool(std::span<const std::uint8_t> bytes, std::size_t rows, std::size_t words)
{
    std::size_t at = bindings_offset;
    for (std::size_t row = 0; row < rows; ++row, at += binding_size) {
        binding& b = key_set_table.bindings[row];
        b.key1 = le16_at(bytes, at);
        b.key2 = le16_at(bytes, at + 2);
        b.key3 = le16_at(bytes, at + 4);
        b.kind = le16_at(bytes, at + 6);
        b.value = le16_at(bytes, at + 8);
    }
    for (std::size_t word = 0; word < words; ++word, at += 2)
        key_set_table.string_pool[word] = le16_at(bytes, at);
}

bool fits(int last, int capacity)
{
    return last >= -1 && last < capacity;
}

int loaded_or_told(table_read outcome)
{
    if (outcome == table_read::incompatible)
        print_incompatible_key_file();
    return outcome == table_read::loaded ? 1 : 0;
}

}  // namespace

table_read read_key_set(const char* file_name)
{
    table_read_cause unused;
    return read_key_set(file_name, unused);
}

table_read read_key_set(const char* file_name, table_read_cause& cause)
{
    cause = {};
    std::FILE* file = open_table_untouched(file_name);
    if (file == nullptr) {
        cause.outcome = table_read::cannot_open;
        cause.system_error = errno;
        return cause.outcome;
    }
    // A file shorter than its counts says is no error: the loader reads what
    // is missing as zeros.
    // errno is left alone unless the read fails: a failed write to standard
    // output before it keeps its cause there.
    const std::size_t got = std::fread(read_buffer, 1, sizeof read_buffer, file);
    const bool read_failed = std::ferror(file) != 0;
    cause.system_error = read_failed ? errno : 0;
    std::fclose(file);
    if (read_failed) {
        cause.outcome = table_read::read_error;
        return cause.outcome;
    }
    const std::span<const std::uint8_t> image(read_buffer, got);
    const table_read outcome = read_key_set_image(image);
    cause = outcome == table_read::incompatible ? misfit_of_image(image) : table_read_cause{};
    return outcome;
}

table_read_cause misfit_of_image(std::span<const std::uint8_t> image)
{
    const std::span<const std::uint8_t> bytes = image.first(std::min(image.size(), max_set_read));
    const auto version = le16_at(bytes, set_version_offset);
    const auto last_binding = static_cast<std::int16_t>(le16_at(bytes, last_binding_offset));
    const auto last_pool_word = static_cast<std::int16_t>(le16_at(bytes, last_pool_word_offset));
    table_read_cause cause;
    cause.outcome = table_read::incompatible;
    if (bytes.empty())
        cause.misfit = table_misfit::empty;
    else if (version != set_version)
        cause = {table_read::incompatible, 0, table_misfit::other_version, static_cast<std::int16_t>(version)};
    else if (!fits(last_binding, max_bindings))
        cause = {table_read::incompatible, 0, table_misfit::bindings_count, last_binding};
    else if (!fits(last_pool_word, max_pool_words))
        cause = {table_read::incompatible, 0, table_misfit::pool_count, last_pool_word};
    else
        cause.outcome = table_read::loaded;
    return cause;
}

table_read read_key_set_image(std::span<const std::uint8_t> image)
{
    const std::span<const std::uint8_t> bytes = image.first(std::min(image.size(), max_set_read));
    const auto last_binding = static_cast<std::int16_t>(le16_at(bytes, last_binding_offset));
    const auto last_pool_word = static_cast<std::int16_t>(le16_at(bytes, last_pool_word_offset));
    if (le16_at(bytes, set_version_offset) != set_version || !fits(last_binding, max_bindings) ||
        !fits(last_pool_word, max_pool_words)) {
        return table_read::incompatible;
    }

    // A run may load more than one table (bindset compares two): what the
    // last one left past this one's counts must read as the zeros it holds.
    key_set_table = {};
    key_set_table.last_binding = last_binding;
    key_set_table.last_pool_word = last_pool_word;
    copy_or_zero(key_set_table.header_block, bytes, header_block_offset, header_block_size);
    const auto rows = static_cast<std::size_t>(last_binding + 1);
    const auto words = static_cast<std::size_t>(last_pool_word + 1);
    copy_rows_and_pool(bytes, rows, words);
    return table_read::loaded;
}

int load_key_set(const char* file_name)
{
    return loaded_or_told(read_key_set(file_name));
}

void print_incompatible_key_file()
{
    std::printf("Incompatible Key file\n");
}

int load_key_set_image(std::span<const std::uint8_t> image)
{
    return loaded_or_told(read_key_set_image(image));
}
